#pragma once

#include <gmock/gmock.h>

#include "support/sailing.h"

namespace isles::battle {

/// A fight that has just begun, between units too tough to die unless a test sees to it.
class Skirmish : public testing::Test {
 protected:
  static constexpr int kTough = 100'000;

  Skirmish() {
    test::putCrewOnDeck(record, 1, 10, kTough);
    for (shell::HeroRecord& hero : record.hero) hero.passive = 0;
  }

  void sail(std::initializer_list<int> crew, int location = 1) {
    record.maxArmy = shell::kDeckSlots;
    record.army = static_cast<int>(crew.size());
    std::ranges::copy(crew, record.slot_viking.begin());
    game = &test::setSail(player, location);
  }

  void fight(std::initializer_list<int> crew, int location = 1) {
    sail(crew, location);
    player.runUntil([&] { return game->world_battle_mode; });
    for (Foe* foe : game->foes) {
      foe->hp = foe->hp2 = kTough;
      foe->weak = 0;
    }
  }

  /// They start no normal attack for as long as any test lasts.
  template <class Unit>
  static void disarm(const Team<Unit>& team, int first = 0) {
    for (int index = first; index < team.size(); ++index) team[index].reload = -kTough;
  }
  /// The death of the last foe this way decides no fight.
  void slay(Foe& foe) {
    Combat(*game, [] {}).remove_enemy_hp(kTough, foe);
  }
  void slay(Viking& viking) {
    Combat(*game, [] {}).remove_hero_hp(kTough, viking);
  }
  template <class Unit>
  static int wounds(const Team<Unit>& team) {
    return team.size() * kTough - team.overallHp();
  }
  int heard(const std::string& sound) const { return player.host.mixer.timesPlayed(sound); }

  test::Player player{{.record = test::afterTutorial()}};
  Record& record = player.record();
  Game* game = nullptr;
};

}  // namespace isles::battle
