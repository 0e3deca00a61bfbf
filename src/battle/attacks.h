#pragma once

#include "battle/combat.h"

namespace isles::battle {

/// The normal attacks of both sides, a frame at a time.
class Attacks {
 public:
  Attacks(DataGame& game, Combat& combat) : game_(game), combat_(combat) {}

  void advance(Viking& viking);
  void advance(Enemy& enemy);

 private:
  void throwAt(Viking& viking, Foe& target);
  void shoot(Enemy& enemy);
  void charge(Enemy& brute);
  void slam(Enemy& brute);

  /// False if the target has died meanwhile.
  bool hitTarget(Enemy& enemy);
  /// The blow of a heavy enemy, which stuns whom it doesn't kill.
  void hitCrowd(Enemy& enemy);
  void sound(const Viking& viking);
  void sound(const Enemy& enemy);

  DataGame& game_;
  Combat& combat_;
};

}  // namespace isles::battle
