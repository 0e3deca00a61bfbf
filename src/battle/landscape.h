#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// The island's scenery: three tiles that leapfrog as the world scrolls, each changing its picture
/// while it is off the stage.
class Landscape {
 public:
  /// In a raid it is the pirates' deck, which doesn't scroll.
  explicit Landscape(DataGame& game);

  /// One frame of the run, of which `distance` lies behind.
  void scroll(int distance);
  /// Puts the island's stronghold on the ground ahead.
  engine::Image& addStronghold();

 private:
  static constexpr int kTiles = 3;

  /// The tile that comes `places` after the leftmost.
  engine::Image& tile(int places) const { return *tiles_.at((leader_ + places) % kTiles); }
  void lineUp();
  void set_bg(engine::Image& wrapped, int distance);
  std::string picture(std::string_view name) const;

  DataGame& game_;
  std::array<engine::Image*, kTiles> tiles_{};
  engine::Image* boat_cl_ = nullptr;
  std::size_t leader_ = 0;
  bool to_finish_line_ = false;
};

}  // namespace isles::battle
