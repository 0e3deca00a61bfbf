/*
 * Plays a battle on the real game the way a player would, from filling the deck to leaving by the
 * panels. The record and the handover are read by the battle scene, so the crew and the boat are
 * set up before setSail jumps there. From then on the helpers ask the app which scene is open, and
 * currentBattle throws if it is not a battle. leaveBattle and giveUp both run frames until another
 * scene has opened.
 */
#include "support/sailing.h"

#include "battle/calls.h"
#include "shell/calls.h"
#include "units/info_location.h"

namespace isles::test {
namespace {

using shell::SceneId;

constexpr int kFramesBetweenLooks = 20;
// Twenty minutes of game time, counted in frames.
constexpr int kLongestBattle = 20 * 60 * engine::kFramesPerSecond;

bool inBattle(Player& player) {
  return player.app().sceneId() == SceneId::game;
}

// Between two scenes there may be none at all, so the pointer is checked too, or that gap would
// pass for an arrival.
void waitForNextScene(Player& player) {
  player.runUntil([&] { return player.app().scene() && !inBattle(player); });
}

}  // namespace

// Slots and types both count from 1. With three types, slots 1 to 4 would get types 1, 2, 3 and 1.
void putCrewOnDeck(shell::Record& record, int size, int attack, int hp) {
  // Raised where the crew needs the room, but not lowered for a small one.
  record.maxArmy = std::max(record.maxArmy, size);
  record.army = size;
  for (int slot = 1; slot <= size; ++slot) {
    record.slot_viking[slot] = (slot - 1) % shell::kVikingTypes + 1;
  }
  for (shell::HeroRecord& hero : record.hero) {
    hero.attack = attack;
    hero.hp = hp;
  }
}

void armBoat(shell::Record& record, int charges) {
  for (shell::BoatAbyRecord& weapon : record.boatAby) weapon.level = 1;
  record.runeAby.items.fill(charges);
}

battle::Game& setSail(Player& player, int location, Errand errand) {
  const bool raid = errand == Errand::raid;
  // A raid puts the pirate type in place of the location's nation, while the region still comes
  // from the location. A capture sets neither battle flag.
  player.app().handover = {
      .location = location,
      .locationType = raid ? shell::kPirateLocationType : units::infoLocation(location).nation,
      .locationRegion = shell::regionOf(location),
      .pirateBattle = raid,
      .riotBattle = errand == Errand::riot,
      .fromBoat = true};
  player.jumpTo(SceneId::game);
  return currentBattle(player);
}

battle::Game& currentBattle(Player& player) {
  if (!inBattle(player)) throw std::logic_error("no battle is open");
  return dynamic_cast<battle::Game&>(*player.app().scene());
}

void useSkills(Player& player) {
  const battle::SkillBar& skills = currentBattle(player).skills;
  // The state is read just before each tap, so a skill that an earlier tap made unready is passed
  // over.
  const auto use = [&](const battle::SkillButton* button) {
    if (button->visible && button->is(battle::SkillButton::State::ready)) player.tap(*button);
  };
  std::ranges::for_each(skills.arr_aby(), use);
  std::ranges::for_each(skills.arrAbyBoat(), use);
}

bool fightToTheEnd(Player& player, const std::function<void(Player&)>& tactics) {
  const battle::Game& game = currentBattle(player);
  // The result panel is recognised by its house button being the last in the list, which must not
  // be empty here.
  for (int frames = 0; game.arr_buttons.back()->call_name != battle::calls::kHouse;
       frames += kFramesBetweenLooks) {
    if (frames > kLongestBattle) throw std::logic_error("the battle doesn't end");
    if (game.world_battle_mode) tactics(player);
    player.run(kFramesBetweenLooks);
  }
  return player.image("tab_win_mc") != nullptr;
}

void leaveBattle(Player& player) {
  player.runUntil([&] {
    using namespace battle::calls;
    // The scene is checked again for each button, as the tap before may already have closed the
    // battle.
    for (const shell::CallName onward : {kHouse, kFromAdd, kHouse2, kHouse3}) {
      if (inBattle(player) && player.button(onward)) player.tap(onward);
    }
    return !inBattle(player);
  });
  waitForNextScene(player);
}

// Taps take no frames, so each button has to be there as soon as the one before it is tapped;
// otherwise tap() throws.
void giveUp(Player& player) {
  for (const shell::CallName button :
       {battle::calls::kPause, battle::calls::kFlag, shell::calls::kYesPause}) {
    player.tap(button);
  }
  waitForNextScene(player);
}

}  // namespace isles::test
