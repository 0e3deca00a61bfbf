/*
 * Turns a battle's order into an enemy: the skin picks a pose set, and the pose set picks the way
 * of attacking and its sound. The constructor works out the stats, corrects the pictures of skins
 * whose build differs, places the enemy, and last draws how it will be found. Shooting and dying
 * then depend on the same attack type and pose set.
 */
#include "units/enemy.h"

#include <algorithm>

#include "shell/app.h"

namespace isles::units {
namespace {

// clang-format off
constexpr OneBased<int, kEnemySkins> kPoseSetOfSkin{{
    2, 3, 4, 2, 6, 4, 7,    // kobolds
    1, 3, 1, 2, 2, 2, 5,    // armoured men
    2, 3, 1, 2, 2, 4, 8,    // the undead
    1, 1, 4, 4, 3, 3, 10,   // jungle folk
    2, 1, 4, 2, 3, 7, 7,    // frost folk
    2, 2, 6, 6, 2, 2,       // pirates
    6, 2, 2,                // undead pirates
    1, 1, 4, 2, 1, 3, 9,    // nagas
    1}};                    // the escort

struct PoseSetRow {
  AttackType attack;
  std::string_view sound;
};

// Rows are numbered as in `kPoseSetOfSkin`: skin 3 has pose set 4, so it attacks with magic. A new
// pose set needs its row here.
constexpr OneBased<PoseSetRow, 10> kPoseSets{{{
    {AttackType::leap,   "attackBlow"},
    {AttackType::leap,   "attackSword"},
    {AttackType::arrow,  "attackBow"},
    {AttackType::magic,  "attackMagic"},
    {AttackType::cannon, "attackCannon"},
    {AttackType::gun,    "attackShot"},
    {AttackType::brute,  "attackTroll"},
    {AttackType::brute,  "attackLich"},
    {AttackType::brute,  "attackShark"},
    {AttackType::brute,  "attackTuzBoss"},
}}};

/// The skin that throws each of the pictures magicBall1..7.
constexpr std::array kMagicBallSkins{24, 25, 3, 6, 20, 31, 47};

// One correction to one part; a skin may have several rows, as 34 has five, or none.
struct Shift {
  int skin;
  std::string_view part;
  engine::Point by;
};

/// Skins that share a pose set but not quite its build.
constexpr auto kShifts = std::to_array<Shift>({
    {20, "head", {0, -7}},
    {26, "body", {-5, 6}},
    {27, "body", {-5, 6}},
    {29, "hand1", {0, -1}}, {29, "weapon", {0, -3}},
    {34, "head", {-8, 17}}, {34, "shoulder1", {-7, 10}}, {34, "shoulder2", {0, 12}},
    {34, "foot1", {-4, 4}}, {34, "foot2", {1, 4}},
    {35, "head", {-2, 17}}, {35, "shoulder1", {-7, 10}}, {35, "shoulder2", {0, 12}},
    {35, "foot1", {-4, 4}}, {35, "foot2", {1, 4}}, {35, "body", {-4, 0}},
    {36, "weapon", {-2, -1}},
    {41, "hand1", {0, 3}}, {41, "body", {7, -8}},
    {42, "head", {-1, -8}}, {42, "body", {4, 5}}, {42, "hand1", {-11, 2}},
    {43, "head", {-1, -8}}, {43, "body", {4, 5}}, {43, "weapon", {0, -7}},
    {44, "head", {-1, -8}}, {44, "body", {4, 5}},
    {45, "weapon", {4, 0}},
    {46, "weapon", {4, 0}},
    {49, "weapon", {4, 0}},
    {52, "hand2", {-5, -1}},
});
// clang-format on

// How enemies are found. The rest stand back.
constexpr int kInPlacePercent = 33;
constexpr int kAsleepPercent = 32;

constexpr int kHeavyReload = -50;
constexpr int kTrollSet = 7;
constexpr int kFirstPirateSkin = 36;
constexpr int kLastPirateSkin = 44;

// Skins 36 to 44 cover both the living and the undead pirates; the escort, 52, falls under the
// general enemy card.
shell::WeekCard attackCard(int skin) {
  const bool pirate = skin >= kFirstPirateSkin && skin <= kLastPirateSkin;
  return pirate ? shell::WeekCard::pirateAttack : shell::WeekCard::enemyAttack;
}

std::string enemyPicture(int skin, const std::string& part) {
  return "enemy" + std::to_string(skin) + '_' + part;
}

}  // namespace

int got_type(int skin) {
  return kPoseSetOfSkin[skin];
}

Enemy::Enemy(shell::App& app, PoseLibrary& poses, const EnemyOrder& order, engine::Point spot,
             int gridPos, double delta)
    : Foe(app, poses, "enemy", got_type(order.skin), true, Ani::idle,
          [&](const std::string& part) { return enemyPicture(order.skin, part); }),
      true_type(order.skin) {
  gold = order.gold;
  weak = order.weak;
  hp = hp2 = order.hp;
  pos = gridPos;
  // The card's bonus comes before the split among a heavy enemy's targets, so the share below is
  // taken from the altered attack.
  attack = whole(order.attack * app.record().bonus(attackCard(true_type)));
  attack_type = kPoseSets[type].attack;
  if (attack_type == AttackType::cannon || attack_type == AttackType::brute) {
    resist = true;
    reloadTime = kHeavyReload;
    // Rounded up, so that a small attack is not lost in the split: 23 among 5 gives 5, and 1 still
    // gives 1. The 1.0 keeps the division from dropping the fraction before that.
    attack = whole(std::ceil(1.0 * attack / kHeavyTargets));
  }
  for (const Shift& shift : kShifts) {
    if (shift.skin == true_type) shiftPicture(shift.part, shift.by);
  }
  // Must come before chooseStart(), which pushes some enemies further right from here. That call
  // also reads `pos` and `resist`, so they are set by now.
  skin.moveTo({spot.x + kOffStage + delta, spot.y});
  chooseStart();
}

void Enemy::chooseStart() {
  const int draw = _rnd(100);
  // These stay in place whatever the draw: the first in the formation, the heavy ones, everyone in
  // a pirate battle, and the escort.
  const bool onGuard = pos == 1 || resist || _app.handover.pirateBattle || true_type == kEscortSkin;
  if (draw < kInPlacePercent || onGuard) return;
  // The two shares add up: a draw below 33 stays in place, 33 to 64 sleeps, and 65 or more stands
  // back.
  if (draw < kInPlacePercent + kAsleepPercent) {
    status = Start::asleep;
    set_ani(Ani::sleep);
  } else {
    status = Start::standingBack;
    skin.x += 50 + _rnd(100);
  }
}

void Enemy::shoot() {
  if (attack_type == AttackType::arrow) {
    launch(type_arrow(), {-10, 0});
    // The arrow is in flight now, so the one in the archer's hands is hidden.
    showPart("arrow", false);
    return;
  }
  // The ball's number is the skin's place in the table, counted from 1: skin 20 is fifth and
  // throws magicBall5. Each skin of pose set 4 is listed; a new one must be added, or the search
  // runs off the end and asks for magicBall8.
  const auto ball = std::ranges::find(kMagicBallSkins, true_type) - kMagicBallSkins.begin() + 1;
  launch("magicBall" + std::to_string(ball), {-23, 6});
}

void Enemy::dead_f() {
  Foe::dead_f();
  // Applies to skins 7, 34 and 35, which share this pose set.
  if (type == kTrollSet) returnToPos = Return::due;
  for (const char* lost : {"cloak", "cannon", "balls"}) showPart(lost, false);
  if (attack_type == AttackType::cannon) showPart("weapon", false);
}

std::string Enemy::type_arrow() const {
  return enemyPicture(true_type, "arrow");
}

std::string_view Enemy::soundsAttack() const {
  return kPoseSets[type].sound;
}

}  // namespace isles::units
