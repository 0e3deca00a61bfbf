/*
 * Carries each special attack from the chosen button to the last hit, as a state machine stepped
 * once a frame. Firing a button blocks it and gives the living vikings of its type staggered
 * starts; from then on each viking goes its own way from waiting through opening, and flight for
 * the throwers, to closing. The pose's step number decides when a weapon leaves the hand. Targets
 * come from the foes' queue and damage goes through Combat, which also hears when a viking is
 * through.
 */
#include "battle/viking_skills.h"

#include <span>
#include <utility>

#include "battle/moves.h"

namespace isles::battle {
namespace {

/// A throw with no target goes to one of this many front slots.
constexpr int kTrickShotSlots = 10;

/// How a weapon is thrown in a skill.
struct Throw {
  double speed;
  int flightLimit;
  double tilt = 0;  ///< In degrees, as it leaves the hand.
  double spin = 0;  ///< In radians a frame.
};

constexpr Throw kSpear{SPEED_FLY * 2.3, 12};
constexpr Throw kCask{SPEED_FLY * 0.8, kFlightLimit, -10, 0.5};
constexpr Throw kAxe{SPEED_FLY * 1.5, 27, 66, 0.7};

// The steps of the skills' poses at which things happen.
constexpr std::array kSpearReleases{6, 20, 34};
// These fall between the releases at 6, 20 and 34, so the viking is rearmed at 14 for the second
// throw and at 28 for the third.
constexpr std::array kSpearDraws{14, 28};
constexpr int kCaskRelease = 15;
constexpr std::array kAxeReleases{12, 41};
constexpr int kArrowRelease = 35;
constexpr int kLightningStep = 18;

/// The arrow from the sky starts above the stage, gathers speed, and lands at head height.
constexpr double kSkyY = -30;
// The fall in a frame is this times a factor that starts at 1 and grows by kArrowGain: 7, then
// 7.35, then 7.7, and 14 after twenty frames.
constexpr double kArrowFall = 7;
constexpr double kArrowGain = 0.05;
constexpr double kHeadHeight = 30;

bool releasesAtOneOf(const Viking& viking, std::span<const int> steps) {
  return std::ranges::any_of(steps, [&](int step) { return releasesAt(viking, step); });
}

// The missile must exist, so throwWeapon has to come first, as it does in both callers.
void hurl(Viking& viking, const Throw& how) {
  viking.aimMissile(how.speed);
  viking.missile->rotation = toRadians(how.tilt);
}

bool inFlight(const Viking& viking) {
  return viking.attack_status == AttackStage::flight;
}

/// One frame of the thrown weapon, if there is one. True when it arrives.
bool arrives(Viking& viking, const Throw& how) {
  // Outside the flight stage there may be no missile to turn or move.
  if (!inFlight(viking)) return false;
  viking.missile->rotation += how.spin;
  return flyMissile(viking, how.flightLimit);
}

}  // namespace

// A chosen button that can't fire yet isn't blocked, so it is tested again at the next call. An
// empty enemy team counts as all dead.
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
  // Despite the name, false means that the explosion is still to come: the first cask to arrive
  // sets it to true.
  if (button.type == units::kCaskBearer) toBoomViking3_ = false;
  int delay = 0;
  for (Viking* viking : game_.crew) {
    if (viking->type == button.type && !viking->dead) viking->special_f(delay++);
  }
  // The foes pick their targets from the crew's queue, and a new queue leaves out units in
  // special_attack_mode. So it is rebuilt after special_f has been called on the vikings.
  game_.crew.requeue();
}

void VikingSkills::advance(Viking& viking) {
  // With a special_time of 3 the viking begins on the third call; with 0 or 1, on the first.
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

// The swordsman needs his target now, because he flies to it himself. The others pick theirs at
// the release, when the choice is fresher. With nobody to leap at, he goes straight to closing.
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
  // A draw step may come while the last spear is still in the air, so flight counts as well as
  // opening. In closing no new spear is drawn.
  if (throwing && std::ranges::count(kSpearDraws, viking.step) > 0) viking.rearm();
  if (releasesAtOneOf(viking, kSpearReleases)) {
    throwNext(viking);
    shootMissile(viking, kSpear.speed);
  }
  if (arrives(viking, kSpear)) landWeapon(viking);
}

void VikingSkills::throwCask(Viking& viking) {
  if (releasesAt(viking, kCaskRelease)) {
    // Unlike spears, axes and arrows, a cask isn't thrown at an empty place: without a target the
    // skill closes here.
    viking.attack_status = pickTarget(viking) ? AttackStage::flight : AttackStage::closing;
    if (!inFlight(viking)) return;
    viking.throwWeapon();
    hurl(viking, kCask);
  }
  if (!arrives(viking, kCask)) return;
  hitTarget(viking);
  // The result of hitTarget isn't asked, so the cask explodes even if its target died during the
  // flight.
  if (!std::exchange(toBoomViking3_, true)) {
    game_.effects.addBoom(viking.missile->position());
    game_.sounds().play("boom");
  }
  viking.remove_missile();
  viking.attack_status = AttackStage::closing;
}

void VikingSkills::throwAxes(Viking& viking) {
  if (releasesAtOneOf(viking, kAxeReleases)) {
    throwNext(viking);
    hurl(viking, kAxe);
  }
  if (arrives(viking, kAxe)) landWeapon(viking);
}

void VikingSkills::dropArrow(Viking& viking) {
  if (releasesAt(viking, kArrowRelease)) {
    throwNext(viking);
    // y grows downwards, so this raises the landing point from the target's position to its head.
    // The arrow then falls straight down at that x.
    viking.attackPoint.y -= kHeadHeight;
    viking.missile->moveTo({viking.attackPoint.x, kSkyY});
    viking.missile->rotation = toRadians(-90);
    viking.arrow_fly_speed = 1;
  }
  if (!inFlight(viking)) return;
  viking.missile->y += kArrowFall * viking.arrow_fly_speed;
  viking.arrow_fly_speed += kArrowGain;
  if (viking.missile->y > viking.attackPoint.y) landWeapon(viking);
}

void VikingSkills::callLightning(Viking& viking) {
  if (!releasesAt(viking, kLightningStep)) return;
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
  // An empty queue makes pick give null and rebuild only for the next call. Without this line a
  // throw would go astray while foes still stand.
  if (game_.foes.queueEmpty()) game_.foes.requeue();
  const Foe* target = game_.foes.pick();
  if (!target) return false;
  // An index into the team, used again when the weapon lands. The foes before it must not be
  // removed from the team in the meantime.
  viking.enemy_index = game_.foes.indexOf(*target);
  viking.attackPoint = target->skin.position();
  return true;
}

void VikingSkills::throwNext(Viking& viking) {
  viking.attack_status = AttackStage::flight;
  viking.trickShot = !pickTarget(viking);
  // A trick shot is the last throw, however many were left.
  viking.throwsLeft = viking.trickShot ? 0 : viking.throwsLeft - 1;
  if (viking.trickShot) {
    const Formation& grid = game_.foes.grid;
    const int slots = std::min(kTrickShotSlots, grid.size());
    // x and y come from separate draws, so the spot may join one slot's column to another's row.
    viking.attackPoint.x = grid[1 + game_._rnd(slots)].x;
    viking.attackPoint.y = grid[1 + game_._rnd(slots)].y;
  }
  viking.throwWeapon();
}

void VikingSkills::landWeapon(Viking& viking) {
  // trickShot must be tested first: after a trick shot enemy_index still names an earlier target,
  // which hitTarget would strike.
  if (viking.trickShot || !hitTarget(viking)) {
    game_.effects.addWeaponInField(viking.type, viking.missile->position());
  }
  viking.remove_missile();
  viking.attack_status = viking.throwsLeft > 0 ? AttackStage::opening : AttackStage::closing;
}

bool VikingSkills::hitTarget(Viking& viking) {
  Foe& target = game_.foes[viking.enemy_index];
  // Several vikings may aim at one foe, and another's blow can kill it before this weapon arrives.
  if (target.dead) return false;
  combat_.remove_enemy_hp(viking.stats.abyOneShot, target, &viking);
  return true;
}

}  // namespace isles::battle
