#pragma once

#include "battle/basics.h"

namespace isles::battle {

// The moves that the attacks of both sides are made of. Each takes one frame's step.

/// Flies to the attack point. True on arrival.
bool flyAtTarget(UnitBase& unit);
/// A flight home has come near enough, or lasted too long.
bool isHome(const UnitBase& unit);
/// Flies home. True, and exactly there, on arrival.
bool flyHome(UnitBase& unit);
/// Moves the missile. True once it has passed the attack point, or flown for over `limit` frames.
bool flyMissile(UnitBase& unit, int limit = kFlightLimit);

/// The stages `opening` and `retreat` of a leap: out, `strike`, and back.
template <class Strike>
void leap(UnitBase& unit, Strike strike) {
  if (unit.attack_status == AttackStage::opening && flyAtTarget(unit)) {
    strike();
    unit.attack_status = AttackStage::retreat;
    unit.set_ani(Ani::shot);
    unit.set_fly(unit.home, SPEED_FLY);
  } else if (unit.attack_status == AttackStage::retreat && flyHome(unit)) {
    unit.attack_status = AttackStage::closing;
    unit.set_ani(Ani::back);
  }
}

/// The unit is winding up, and its pose has come to `step`.
inline bool releasesAt(const UnitBase& unit, int step) {
  return unit.attack_status == AttackStage::opening && unit.step == step;
}

/// The unit's last pose has played out.
inline bool isThrough(const UnitBase& unit) {
  return unit.attack_status == AttackStage::closing && unit.isCompleted;
}

/// Sends the missile off point first. Spears are drawn pointing right, and the rest left.
void shootMissile(UnitBase& unit, double speed);

}  // namespace isles::battle
