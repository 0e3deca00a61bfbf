#pragma once

#include "support/sailing.h"

namespace isles::test {

/// Opens the busiest fight of the game, which nobody can win: 30 vikings against 40 enemies, with
/// skills that reload in five seconds.
inline void startMelee(Player& player) {
  constexpr int kIsland = 35;
  constexpr int kEndless = 10'000'000;
  shell::Record& record = player.record();
  putCrewOnDeck(record, shell::kDeckSlots, 10, kEndless);
  armBoat(record, kEndless);
  for (shell::HeroRecord& hero : record.hero) {
    hero.aby_time = 300;
    hero.passive = 20;
  }
  for (shell::BoatAbyRecord& weapon : record.boatAby) weapon.time = 300;
  // A riot that fills the enemies' grid, on an island with mages, gunners and trolls who stun.
  record.region[shell::regionOf(kIsland)].riot_level = 20;
  battle::Game& game = setSail(player, kIsland, Errand::riot);
  player.runUntil([&] { return game.world_battle_mode; });
  for (units::Foe* foe : game.foes) foe->hp = foe->hp2 = kEndless;
}

}  // namespace isles::test
