#pragma once

#include <optional>

#include "crew/deck_group.h"

namespace isles::crew {

/// The crew of the next voyage: one viking for each filled slot of the record, which it keeps in
/// step with what it shows.
class DeckCrew : public DeckGroup {
 public:
  DeckCrew(shell::App& app, units::PoseLibrary& poses) : DeckGroup(app, poses) {}

  /// Shows those who were left on deck at the last visit.
  void addExVikings();
  /// Takes a viking from its pool. False if that is empty or the deck is full.
  bool addV(int type);
  /// Fills the deck: with the `preferred` type while it lasts, then with each type in turn.
  void autoSet(std::optional<int> preferred);

  /// The earliest viking at a point of the stage, or null.
  units::Viking* vikingAt(engine::Point point) const;
  /// Sends a viking back to its pool.
  void removeV(units::Viking& viking);
  void removeAllV();

  void animate();

 private:
  void show(int slot);
};

}  // namespace isles::crew
