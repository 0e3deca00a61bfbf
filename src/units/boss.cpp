/*
 * Sets up a boss from its table row, then makes and removes the props that hang on its skin: one
 * glow at a time, and a queue of ice blocks. Both are kept by pointer, so clearing the boss has to
 * clear them as well.
 */
#include "units/boss.h"

#include "shell/app.h"

namespace isles::units {
namespace {

struct BossRow {
  const char* nameBoss;
  int attack;
  int hp;
  const char* shadow;
  bool shadowShown;
};

constexpr OneBased<BossRow, kBosses> kRows{{{
    {"totem", 10, 50000, "enemy7_s", false},
    {"troll", 8, 20000, "enemy7_s", true},
    {"iceboss", 18, 90000, "enemy7_s", true},
    {"enemy53", 25, 10000, "enemy53_s", true},
    {"bossdead", 12, 35000, "enemy7_s", false},
    {"bossNaga", 16, 40000, "enemy7_s", true},
}}};

}  // namespace

Boss::Boss(shell::App& app, PoseLibrary& poses, int number)
    : Foe(app, poses, "boss", number, true, Ani::idle, [&](const std::string& part) {
        // The shadow's picture is named outright because several bosses share one; other parts get
        // the boss's name in front, so "head" of the troll is "troll_head".
        return part == kShadow ? kRows[number].shadow : kRows[number].nameBoss + ('_' + part);
      }) {
  attack = kRows[number].attack;
  hp = hp2 = kRows[number].hp;
  pos = 1;
  exist = false;
  resist = true;
  showPart(kShadow, kRows[number].shadowShown);
  skin.moveTo(shell::xy(app.constants().GameW + kOffStage, shell::Constants::CenterY));
}

void Boss::set_ani(Ani ani) {
  if (ani == Ani::idle || ani == Ani::run || ani == Ani::shot || ani == Ani::dead) play(ani);
}

double Boss::faceHeight(int face) const {
  // Smaller is higher: face 0 is at -40 and face 2 at -100, or -26 and -86 once the totem has sunk
  // by 14.
  return -40 - 30 * face + (totemHead > 1 ? 14 : 0);
}

void Boss::add_magic(int face) {
  launch("totemShot", {0, faceHeight(face)});
}

void Boss::addPreMagic(int face) {
  // The old glow goes first, since `preM_` can hold only one and would lose track of it.
  remove_Premagic();
  preM_ = &_an(skin, "totemFlash_", 60, {10, faceHeight(face)});
}

void Boss::addPreMagic2() {
  remove_Premagic();
  preM_ = &_an(skin, "nitoFlash_", 30, {23, -65});
}

void Boss::addIce() {
  // Placed by the number of blocks already held: the first at -100, the second at -140.
  arrIce_.push_back(
      &_sp(skin, "iceboss_ice", {-100 - 40 * static_cast<double>(arrIce_.size()), 10}));
}

bool Boss::removeOneIce() {
  if (!arrIce_.empty()) {
    arrIce_.front()->remove();
    arrIce_.pop_front();
  }
  // Also true when there was no block to remove.
  return arrIce_.empty();
}

void Boss::remove_all() {
  Foe::remove_all();
  remove_Premagic();
  while (!arrIce_.empty()) removeOneIce();
}

}  // namespace isles::units
