/*
 * Turns the saved record into one viking: its stats, its pictures, its spot on deck and the
 * numbers for its leap ashore. After that it looks after what the viking holds: special_f arms the
 * skill and sets the number of throws, each throw launches a picture as the missile and hides the
 * part that held it, and rearm shows the parts again. The stats are worked out once, in the
 * constructor, while the pictures are named from the record at each call.
 */
#include "units/viking.h"

#include "shell/app.h"

namespace isles::units {
namespace {

struct TypeRow {
  AttackType attack;
  int skillThrows;  ///< The skill's damage is shared among them.
};

// The type indexes these rows directly, so their order must stay that of VikingType.
constexpr OneBased<TypeRow, shell::kVikingTypes> kTypes{{{
    {AttackType::leap, 1},   // swordsman
    {AttackType::spear, 3},  // spear thrower
    {AttackType::leap, 1},   // cask bearer
    {AttackType::leap, 2},   // two-axe fighter
    {AttackType::arrow, 1},  // archer
    {AttackType::leap, 1},   // caller of lightning
}}};

constexpr double kDeckY = 247;
/// The two-axe skill has thrown its first axe by this step.
constexpr int kSecondAxeFrom = 25;

}  // namespace

VikingStats vikingStats(const shell::Record& record, int type) {
  const shell::HeroRecord& hero = record.hero[type];
  VikingStats stats{.attack = whole(hero.attack * record.bonus(shell::WeekCard::vikingAttack)),
                    .hp = hero.hp,
                    .weak = hero.weak * record.bonus(shell::WeekCard::criticalHits),
                    .chance = hero.passive};
  // Taken before golden gear is applied, so the gear doesn't raise skill damage. The leading 1.0
  // keeps fractions: 50 attack over 3 throws is 16.67 a throw, not 16.
  stats.abyOneShot = whole(1.0 * stats.attack / kTypes[type].skillThrows * hero.abyPower);
  if (hero.gold) {
    stats.hp = whole(stats.hp * kGoldenGear);
    stats.attack = whole(stats.attack * kGoldenGear);
  }
  return stats;
}

std::string vikingPicture(const shell::Record& record, int type, std::string_view part) {
  return (record.hero[type].gold ? "vikingGold" : "viking") + std::to_string(type) + '_' +
         std::string(part);
}

// The picture lambda holds vikingType by reference, so it can be called only while the constructor
// runs.
Viking::Viking(shell::App& app, PoseLibrary& poses, int vikingType, const Berth& berth)
    : UnitBase(
          app, poses, "viking", vikingType, false, Ani::run,
          [&](const std::string& part) { return vikingPicture(app.record(), vikingType, part); }),
      stats(vikingStats(app.record(), vikingType)) {
  // Set first, since planLanding and the choice of row both read it.
  pos = berth.pos;
  attack = stats.attack;
  hp = hp2 = stats.hp;
  attack_type = kTypes[type].attack;
  if (type == kSwordsman) shiftPicture("head", {-1.4, -9});
  planLanding(berth);
  step = _rnd(move_length());
  // The crew stands on deck in two ragged rows.
  skin.moveTo({berth.x, pos % 2 == 0 ? kDeckY + 5 + _rnd(9) : kDeckY - 5 - _rnd(8)});
}

void Viking::planLanding(const Berth& berth) {
  landing.start_point_for_jump = 90 + _rnd(15);
  landing.point_for_y = whole(berth.slot.y - 20 + _rnd(50));
  landing.point_for_x = whole(200 + berth.slot.x + _rnd(50));
  // Positions below 8 start from 4 and the rest from 3.5; those below 10 add a second draw, so
  // position 9 gets 3.5 plus two draws.
  landing.speed_from_x = (pos < 8 ? 4 : 3.5) + _app.random().next();
  if (pos < 10) landing.speed_from_x += _app.random().next();
}

void Viking::setGait(Gait next, Ani pose) {
  gait = next;
  set_ani(pose);
}

void Viking::heal(double shareOfFull) {
  // With 300 of 350 left, a half share would make 475, and the cap brings it to 350.
  hp = std::min(hp2, whole(hp + hp2 * shareOfFull));
}

// Clears the state of an ordinary attack, so that the skill starts from the waiting stage.
void Viking::special_f(int delay) {
  removeStun();
  special_attack_mode = true;
  special_time = delay;
  reload = 0;
  attack_status = AttackStage::waiting;
  reload_mode = damage_mode = false;
  throwsLeft = kTypes[type].skillThrows;
}

void Viking::throwWeapon() {
  switch (type) {
    case kSpearThrower: return throwPart("weapon", picture("weapon"), {15, -10});
    // The cask has one picture, golden gear or not.
    case kCaskBearer: return throwPart("hand2", "viking3_hand2", {20, -10});
    case kAxeFighter:
      return throwPart(step < kSecondAxeFrom ? "weapon2" : "weapon", picture("weapon"), {10, 0});
    default: return throwPart("arrow", picture("arrow"), {10, 0});
  }
}

void Viking::rearm() {
  for (const char* thrown : {"weapon", "weapon2", "hand2", "arrow"}) showPart(thrown, true);
}

void Viking::change_spear() {
  part("weapon").setPicture(_app.picture(picture("weapon2")));
}

void Viking::remove_all() {
  UnitBase::remove_all();
  // It falls with what it had in its hands, both axes of the axe fighter included. A cask is
  // gone, spent or not.
  showPart("weapon", true);
  showPart("weapon2", true);
}

void Viking::throwPart(std::string_view name, const std::string& picture, engine::Point offset) {
  launch(picture, offset);
  showPart(name, false);
}

std::string Viking::picture(std::string_view part) const {
  return vikingPicture(_app.record(), type, part);
}

}  // namespace isles::units
