/*
 * Makes the single steps of flights to a target, home, and of missiles, and tells the caller when
 * to go on. Each flight also ends by time, so a missed point can't hold up an attack.
 */
#include "battle/moves.h"

namespace isles::battle {
namespace {

constexpr double kHomeReach = 30;

}  // namespace

bool flyAtTarget(UnitBase& unit) {
  unit.fly(unit.skin);
  return units::within(kReach, unit.skin.position(), unit.attackPoint) ||
         unit.time_fly > kFlightLimit;
}

bool isHome(const UnitBase& unit) {
  return units::within(kHomeReach, unit.skin.position(), unit.home) || unit.time_fly > kFlightLimit;
}

bool flyHome(UnitBase& unit) {
  unit.fly(unit.skin);
  const bool there = isHome(unit);
  // Arrival may be up to 30 away or forced by time, so the unit is put exactly on its place.
  if (there) unit.skin.moveTo(unit.home);
  return there;
}

bool flyMissile(UnitBase& unit, int limit) {
  engine::Image& missile = *unit.missile;
  unit.fly(missile);
  // Enemies shoot to the left and vikings to the right, so passing the point means a smaller x for
  // one and a larger x for the other.
  const bool past = unit.isEnemy ? missile.x < unit.attackPoint.x : missile.x > unit.attackPoint.x;
  return (past && std::abs(missile.y - unit.attackPoint.y) < kReach) || unit.time_fly > limit;
}

void shootMissile(UnitBase& unit, double speed) {
  const double turn = unit.attack_type == units::AttackType::spear ? -90 : 90;
  unit.missile->rotation = toRadians(unit.aimMissile(speed) + turn);
  unit.attack_status = AttackStage::flight;
}

}  // namespace isles::battle
