#include "journeys/tactics.h"

#include "support/sailing.h"

namespace isles::test {
namespace {

using battle::BoatSkill;

constexpr auto kReady = battle::SkillButton::State::ready;
constexpr int kFramesForAWeapon = 60;
/// Enemies with less than this share of the crew's hit points are not worth a weapon.
constexpr double kWorthAWeapon = 0.5;
/// A crew drinks its potion when it is down to this share of them.
constexpr double kWorthAPotion = 0.6;

}  // namespace

void Tactics::operator()(Player& player) {
  const battle::Game& game = currentBattle(player);
  const int crew = game.crew.overallHp();
  crewAtItsBest_ = std::max(crewAtItsBest_, crew);
  if (player.framesRun() < holdUntil_) return;

  for (const battle::AbyBoat* skill : game.skills.arrAbyBoat()) {
    const bool called = skill->type == BoatSkill::healing
                            ? crew < crewAtItsBest_ * kWorthAPotion
                            : game.foes.overallHp() > crew * kWorthAWeapon;
    if (!called || !skill->is(kReady)) continue;
    holdUntil_ = player.framesRun() + kFramesForAWeapon;
    return player.tap(*skill);
  }
  for (const battle::Aby* skill : game.skills.arr_aby()) {
    if (skill->is(kReady)) player.tap(*skill);
  }
}

}  // namespace isles::test
