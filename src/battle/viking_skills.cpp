#include "battle/viking_skills.h"

#include <utility>

#include "battle/moves.h"

namespace isles::battle {
namespace {

/// A throw with no target goes to one of this many front slots.
constexpr int kTrickShotSlots = 10;

bool inFlight(const Viking& viking) {
  return viking.attack_status == AttackStage::flight;
}

}  // namespace

void VikingSkills::activate() {
  for (Aby* button : game_.skills.arr_aby()) {
    if (button->is(Aby::State::chosen) && !game_.foes.allDead() &&
        combat_.typeIsFree(button->type)) {
      fire(*button);
    }
  }
}

void VikingSkills::fire(Aby& button) {
  button.block();
  game_.sounds().play("aby" + std::to_string(button.type));
  if (button.type == units::kCaskBearer) toBoomViking3_ = false;
  int delay = 0;
  for (Viking* viking : game_.crew) {
    if (viking->type == button.type && !viking->dead) viking->special_f(delay++);
  }
  game_.crew.requeue();
}

void VikingSkills::advance(Viking& viking) {
  if (viking.attack_status == AttackStage::waiting && --viking.special_time <= 0) begin(viking);
  switch (viking.type) {
    case units::kSwordsman: leap(viking, [&] { hitTarget(viking); }); break;
    case units::kSpearThrower: throwSpears(viking); break;
    case units::kCaskBearer: throwCask(viking); break;
    case units::kAxeFighter: throwAxes(viking); break;
    case units::kArcher: dropArrow(viking); break;
    default: callLightning(viking);
  }
  if (!isThrough(viking)) return;
  viking.rearm();
  viking.endAttack();
  combat_.finishSkill(viking.type);
}

void VikingSkills::begin(Viking& viking) {
  viking.attack_status = AttackStage::opening;
  viking.set_ani(Ani::special);
  if (viking.type != units::kSwordsman) return;
  if (pickTarget(viking)) {
    viking.set_fly(viking.attackPoint, SPEED_FLY);
  } else {
    viking.attack_status = AttackStage::closing;
  }
}

void VikingSkills::throwSpears(Viking& viking) {
  const bool throwing = inFlight(viking) || viking.attack_status == AttackStage::opening;
  if (throwing && (viking.step == 14 || viking.step == 28)) viking.rearm();
  if (releasesAt(viking, 6) || releasesAt(viking, 20) || releasesAt(viking, 34)) {
    throwNext(viking);
    shootMissile(viking, SPEED_FLY * 2.3);
  }
  if (inFlight(viking) && flyMissile(viking, 12)) landWeapon(viking);
}

void VikingSkills::throwCask(Viking& viking) {
  if (releasesAt(viking, 15)) {
    viking.attack_status = pickTarget(viking) ? AttackStage::flight : AttackStage::closing;
    if (!inFlight(viking)) return;
    viking.throwWeapon();
    viking.aimMissile(SPEED_FLY * 0.8);
    viking.missile->rotation = toRadians(-10);
  }
  if (!inFlight(viking)) return;
  viking.missile->rotation += 0.5;
  if (!flyMissile(viking)) return;
  hitTarget(viking);
  if (!std::exchange(toBoomViking3_, true)) {
    game_.effects.addBoom(viking.missile->position());
    game_.sounds().play("boom");
  }
  viking.remove_missile();
  viking.attack_status = AttackStage::closing;
}

void VikingSkills::throwAxes(Viking& viking) {
  if (releasesAt(viking, 12) || releasesAt(viking, 41)) {
    throwNext(viking);
    viking.aimMissile(SPEED_FLY * 1.5);
    viking.missile->rotation = toRadians(66);
  }
  if (!inFlight(viking)) return;
  viking.missile->rotation += 0.7;
  if (flyMissile(viking, 27)) landWeapon(viking);
}

void VikingSkills::dropArrow(Viking& viking) {
  if (releasesAt(viking, 35)) {
    throwNext(viking);
    viking.attackPoint.y -= 30;
    viking.missile->moveTo({viking.attackPoint.x, -30});
    viking.missile->rotation = toRadians(-90);
    viking.arrow_fly_speed = 1;
  }
  if (!inFlight(viking)) return;
  viking.missile->y += 7 * viking.arrow_fly_speed;
  viking.arrow_fly_speed += 0.05;
  if (viking.missile->y > viking.attackPoint.y) landWeapon(viking);
}

void VikingSkills::callLightning(Viking& viking) {
  if (!releasesAt(viking, 18)) return;
  viking.attack_status = AttackStage::closing;
  if (pickTarget(viking)) {
    hitTarget(viking);
    return game_.effects.add_lightning(viking.attackPoint);
  }
  const Point ground{game_._app.centre().x + game_._rnd(300), CenterY - 100.0 + game_._rnd(200)};
  game_.effects.add_lightning(ground);
  game_.effects.addBurntMark(ground);
}

bool VikingSkills::pickTarget(Viking& viking) {
  if (game_.foes.queueEmpty()) game_.foes.requeue();
  const Foe* target = game_.foes.pick();
  if (!target) return false;
  viking.enemy_index = game_.foes.indexOf(*target);
  viking.attackPoint = target->skin.position();
  return true;
}

void VikingSkills::throwNext(Viking& viking) {
  viking.attack_status = AttackStage::flight;
  viking.trickShot = !pickTarget(viking);
  viking.throwsLeft = viking.trickShot ? 0 : viking.throwsLeft - 1;
  if (viking.trickShot) {
    const Formation& grid = game_.foes.grid;
    const int slots = std::min(kTrickShotSlots, grid.size());
    viking.attackPoint.x = grid[1 + game_._rnd(slots)].x;
    viking.attackPoint.y = grid[1 + game_._rnd(slots)].y;
  }
  viking.throwWeapon();
}

void VikingSkills::landWeapon(Viking& viking) {
  if (viking.trickShot || !hitTarget(viking)) {
    game_.effects.addWeaponInField(viking.type, viking.missile->position());
  }
  viking.remove_missile();
  viking.attack_status = viking.throwsLeft > 0 ? AttackStage::opening : AttackStage::closing;
}

bool VikingSkills::hitTarget(Viking& viking) {
  Foe& target = game_.foes[viking.enemy_index];
  if (target.dead) return false;
  combat_.remove_enemy_hp(viking.stats.abyOneShot, target, &viking);
  return true;
}

}  // namespace isles::battle
