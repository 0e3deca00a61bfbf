#include "battle/fight.h"

#include "battle/moves.h"

namespace isles::battle {
namespace {

/// So a side starts at most one attack in four frames.
constexpr int kAttackGap = 3;
/// The step of its fall at which a spear thrower's spear sticks in the ground.
constexpr int kSpearDropStep = 17;
/// Of a dying troll, back to its place.
constexpr double kStaggerSpeed = 5;

/// Counts the unit's reload, and tells whether it may attack.
bool reloaded(UnitBase& unit, int gate) {
  return gate < 0 && unit.reload_mode && ++unit.reload >= RELOAD_OVERALL;
}

void sufferStun(UnitBase& unit) {
  if (!unit.stun_mode || !unit.stun_f()) return;
  unit.removeStun();
  unit.endAttack();
  unit.reload = RELOAD_OVERALL;
}

/// Takes a unit out of the fight once its fall has ended, and tells whether it has.
bool vanishes(UnitBase& unit) {
  if (!unit.dead || !unit.isCompleted) return false;
  unit.exist = unit.skin.visible = false;
  return true;
}

}  // namespace

Fight::Fight(DataGame& game, Combat& combat, std::function<void()> onCrewGone)
    : game_(game),
      onCrewGone_(std::move(onCrewGone)),
      attacks_(game, combat),
      vikingSkills_(game, combat),
      boatSkills_(game, combat) {}

void Fight::prepare() {
  game_.crew.requeue();
  game_.foes.requeue();
  new_attack_time_viking_ = new_attack_time_enemy_ = 0;
  for (Viking* viking : game_.crew) viking->gait = Gait::still;
  game_.crew.takeStand();
  game_.foes.takeStand();
}

void Fight::advance() {
  --new_attack_time_viking_;
  --new_attack_time_enemy_;
  vikingsTurn();
  for (Foe* foe : game_.foes) {
    foe->do_animation();
    // A boss never "exists": its own cycle drives it.
    if (foe->exist) act(dynamic_cast<Enemy&>(*foe));
  }
  vikingSkills_.activate();
  boatSkills_.activate();
}

void Fight::vikingsTurn() {
  for (Viking* viking : game_.crew) {
    viking->do_animation();
    if (!viking->exist) continue;
    act(*viking);
    if (vanishes(*viking) && game_.crew.allDead()) return onCrewGone_();
  }
}

void Fight::act(Viking& viking) {
  viking.damage_f();
  if (reloaded(viking, new_attack_time_viking_) && !game_.skills.preAby_mode(viking.type)) {
    startAttack(viking, new_attack_time_viking_, game_.foes);
  }
  if (viking.special_attack_mode) vikingSkills_.advance(viking);
  if (viking.attack_mode) attacks_.advance(viking);
  sufferStun(viking);
  if (viking.dead && viking.type == units::kSpearThrower && viking.step == kSpearDropStep) {
    viking.change_spear();
  }
}

void Fight::act(Enemy& enemy) {
  enemy.damage_f();
  if (reloaded(enemy, new_attack_time_enemy_)) {
    startAttack(enemy, new_attack_time_enemy_, game_.crew);
  }
  if (enemy.attack_mode) attacks_.advance(enemy);
  sufferStun(enemy);
  if (enemy.dead) die(enemy);
}

void Fight::die(Enemy& enemy) {
  if (vanishes(enemy)) game_.take[Resource::gold] += enemy.gold;
  if (enemy.returnToPos == Enemy::Return::due) {
    enemy.set_fly(enemy.home, kStaggerSpeed);
    enemy.returnToPos = Enemy::Return::flying;
  } else if (enemy.returnToPos == Enemy::Return::flying) {
    enemy.fly(enemy.skin);
    if (isHome(enemy)) enemy.returnToPos = Enemy::Return::none;
  }
}

template <class Target>
void Fight::startAttack(UnitBase& unit, int& gate, Team<Target>& targets) {
  const Target* target = targets.pick();
  if (!target) return;
  unit.attack_f(target->skin.position(), targets.indexOf(*target));
  unit.set_fly(unit.attackPoint, SPEED_FLY);
  gate = kAttackGap;
}

}  // namespace isles::battle
