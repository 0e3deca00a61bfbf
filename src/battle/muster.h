#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// Brings a group of enemies onto the field, a few each frame, and counts up their health.
class Muster {
 public:
  explicit Muster(DataGame& game);

  /// The group appears beyond the right edge.
  void call(Group group);
  /// The pirates stand on their deck from the start.
  void placeRaiders(Group group);
  void countHp(int total, int frames = kCountingFrames);
  bool enemy_hp_is_got() const { return !counter_.attached(); }

  /// The foes on the field move with the world.
  void scroll();

 private:
  static constexpr int kCountingFrames = 80;
  static constexpr int kRaidCountingFrames = 30;

  void addNext();
  void add_enemy_f();
  void add_hp_enemy_f();

  DataGame& game_;
  Group due_;
  int delta_enemy_ = 0;  ///< Latecomers start this much nearer, and so keep the formation.
  int hpTotal_ = 0;
  int speed_hp_set_ = 0;
  Phase arrival_;
  Phase counter_;
};

}  // namespace isles::battle
