/*
 * Carries a unit's normal attack forward by one frame per call, with the progress kept in the
 * unit's own attack_status. A step of the pose lets the blow or missile go, a missile or a
 * charging brute then spends frames in flight, and the closing stage lets the pose play out.
 * Vikings deal damage through combat_.strike, enemies through remove_hero_hp.
 */
#include "battle/attacks.h"

#include "battle/moves.h"

namespace isles::battle {
namespace {

using units::AttackType;

// The steps of the poses at which each kind of attack is let go.
constexpr int kSpearRelease = 14;
constexpr int kArrowRelease = 15;
constexpr int kEnemyRelease = 11;
constexpr int kCannonRelease = 14;
constexpr int kGunRelease = 8;
constexpr int kSlamStep = 3;

constexpr int kMagicFlightLimit = 80;
constexpr double kChargeSpeed = SPEED_FLY * 0.7;
constexpr double kRetreatSpeed = SPEED_FLY * 0.6;
/// The brutes whose slam raises no dust.
constexpr std::array kDustlessSkins{28, 51};

}  // namespace

void Attacks::advance(Viking& viking) {
  Foe& target = game_.foes[viking.enemy_index];
  if (isThrough(viking)) {
    viking.rearm();
    viking.endAttack();
  } else if (viking.attack_type == AttackType::leap) {
    // The sound plays even if the target is dead by then, but only a living one is struck.
    leap(viking, [&] {
      sound(viking);
      if (!target.dead) combat_.strike(viking, target);
    });
  } else {
    throwAt(viking, target);
  }
}

void Attacks::throwAt(Viking& viking, Foe& target) {
  if (releasesAt(viking, viking.attack_type == AttackType::spear ? kSpearRelease : kArrowRelease)) {
    sound(viking);
    viking.throwWeapon();
    shootMissile(viking, SPEED_FLY);
  } else if (viking.attack_status == AttackStage::flight && flyMissile(viking)) {
    // The target may have died while the weapon flew: then the weapon is left in the field where
    // it came down. Its position is read from the missile, so this must come before
    // remove_missile.
    if (target.dead) {
      game_.effects.addWeaponInField(viking.type, viking.missile->position());
    } else {
      combat_.strike(viking, target);
    }
    viking.remove_missile();
    viking.attack_status = AttackStage::closing;
  }
}

void Attacks::advance(Enemy& enemy) {
  // Brutes leave before the isThrough test, because charge ends their attack itself, after the
  // flight home.
  if (enemy.attack_type == AttackType::brute) return charge(enemy);
  if (isThrough(enemy)) {
    enemy.showPart("arrow", true);
    return enemy.endAttack();
  }
  switch (enemy.attack_type) {
    case AttackType::leap:
      return leap(enemy, [&] {
        sound(enemy);
        hitTarget(enemy);
      });
    case AttackType::cannon:
      // Cannon and gun wait for their release step, then break out to the shared sound and closing
      // stage below. The other cases return, as they play their own sound.
      if (!releasesAt(enemy, kCannonRelease)) return;
      game_.effects.addCannonShot(enemy.skin.position());
      hitCrowd(enemy);
      break;
    case AttackType::gun:
      if (!releasesAt(enemy, kGunRelease)) return;
      game_.effects.addShotAni(enemy.skin.position());
      hitTarget(enemy);
      break;
    default: return shoot(enemy);
  }
  sound(enemy);
  enemy.attack_status = AttackStage::closing;
}

void Attacks::shoot(Enemy& enemy) {
  const bool arrow = enemy.attack_type == AttackType::arrow;
  if (releasesAt(enemy, kEnemyRelease)) {
    sound(enemy);
    enemy.shoot();
    shootMissile(enemy, SPEED_FLY);
  } else if (enemy.attack_status == AttackStage::flight &&
             flyMissile(enemy, arrow ? kFlightLimit : kMagicFlightLimit)) {
    // hitTarget is asked first for arrows and magic alike, as it deals the damage. Only an arrow
    // that finds its target dead is left in the field.
    if (!hitTarget(enemy) && arrow) {
      game_.effects.addEnemyArrowInField(enemy, enemy.missile->position());
    }
    enemy.remove_missile();
    enemy.attack_status = AttackStage::closing;
  }
}

/// A brute makes for the front of the crew, whomever it has picked.
void Attacks::charge(Enemy& brute) {
  switch (brute.attack_status) {
    case AttackStage::opening:
      brute.attackPoint = game_.crew.grid[1];
      brute.velocity = units::Velocity::along(
          units::got_vracenie({brute.skin.x + 20, brute.skin.y}, brute.attackPoint), kChargeSpeed);
      brute.attack_status = AttackStage::flight;
      break;
    case AttackStage::flight:
      if (!flyAtTarget(brute)) break;
      brute.attack_status = AttackStage::closing;
      // slam counts the frames of its blow in time_fly, so a value left over from the flight would
      // silence the sound.
      brute.time_fly = 0;
      brute.set_ani(Ani::shot);
      break;
    case AttackStage::closing: slam(brute); break;
    default:
      if (!flyHome(brute)) break;
      brute.endAttack();
      brute.reload = brute.reloadTime;
  }
}

void Attacks::slam(Enemy& brute) {
  // A step shows for two frames, and the blow lands on both: the balance counts on ten hits.
  if (brute.step == kSlamStep) {
    // time_fly is 0 on the first frame of the step and 1 on the second, so the sound plays once
    // while the blow lands twice.
    const bool firstFrame = brute.time_fly++ == 0;
    if (firstFrame) sound(brute);
    if (std::ranges::count(kDustlessSkins, brute.true_type) == 0) {
      game_.effects.addStoneToField({brute.skin.x - 70, brute.skin.y});
    }
    hitCrowd(brute);
  }
  if (!brute.isCompleted) return;
  brute.attack_status = AttackStage::retreat;
  brute.set_fly(brute.home, kRetreatSpeed);
  brute.set_ani(Ani::back);
}

bool Attacks::hitTarget(Enemy& enemy) {
  Viking& target = game_.crew[enemy.enemy_index];
  // A dead target costs the enemy nothing: debuffAttack stays set until a blow lands.
  if (target.dead) return false;
  combat_.remove_hero_hp(enemy.attack, target);
  enemy.debuffAttack = false;
  return true;
}

void Attacks::hitCrowd(Enemy& enemy) {
  enemy.debuffAttack = false;
  game_.crew.volley(units::kHeavyTargets, [&](Viking& viking) {
    combat_.remove_hero_hp(enemy.attack, viking);
    viking.set_stun();
  });
}

void Attacks::sound(const Viking& viking) {
  game_.sounds().playFx("viking" + std::to_string(viking.type) + "Attack");
}

void Attacks::sound(const Enemy& enemy) {
  game_.sounds().playFx(enemy.soundsAttack());
}

}  // namespace isles::battle
