#pragma once

#include "shell/data_f.h"

namespace isles::crew {

/// The card of one type of viking. Its position is an anchor that lies above it and to its right.
/// All of it takes taps, seen or not.
class CardViking : public shell::DataF {
 public:
  /// A `pool` card also shows the type's skill and how many wait to sail, and hangs a little lower.
  enum class Look { plain, pool };

  /// From the anchor to the middle of the card.
  static constexpr double kMiddleX = -90;

  /// The art is chosen now, golden or not, and kept.
  CardViking(shell::App& app, int vikingType, Look look, engine::Point anchor);

  void refreshCard();
  /// Marks the type that is strong against the island.
  void showFist() { fist->visible = true; }
  engine::Point fistPlace() const { return fist->stageBounds().centre(); }

  const int type;

 private:
  engine::Image* fist;
  engine::TextField* hp_tx;  ///< The type's level.
  engine::TextField* n_tx;   ///< Its pool.
};

/// Whether the stage has room for rows of cards to spread by a tenth.
bool spreadsCards(const shell::App& app);

}  // namespace isles::crew
