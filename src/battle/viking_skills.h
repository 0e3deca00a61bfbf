#pragma once

#include "battle/combat.h"

namespace isles::battle {

/// The six special attacks. Every living viking of a type performs its own, one after another.
class VikingSkills {
 public:
  VikingSkills(DataGame& game, Combat& combat) : game_(game), combat_(combat) {}

  /// Fires the chosen skills whose vikings are free.
  void activate();
  /// One frame of a viking's special attack.
  void advance(Viking& viking);

 private:
  void fire(Aby& button);
  void begin(Viking& viking);
  void throwSpears(Viking& viking);
  void throwCask(Viking& viking);
  void throwAxes(Viking& viking);
  void dropArrow(Viking& viking);
  void callLightning(Viking& viking);

  /// False if no enemy is to be had.
  bool pickTarget(Viking& viking);
  /// Throws at the next target, or else for the last time at an empty place.
  void throwNext(Viking& viking);
  /// The spear, axe or arrow hits, or sticks in the ground.
  void landWeapon(Viking& viking);
  /// False if the target has died meanwhile.
  bool hitTarget(Viking& viking);

  DataGame& game_;
  Combat& combat_;
  bool toBoomViking3_ = false;  ///< Only the first cask of a salvo is seen to explode.
};

}  // namespace isles::battle
