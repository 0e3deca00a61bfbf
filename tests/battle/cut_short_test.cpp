// What the disk holds while a voyage is under way: the game as it stood before the voyage was paid,
// whenever the game is closed, sent to the background or killed.
// Labels: saving

#include <gtest/gtest.h>

#include "battle/calls.h"
#include "crew/calls.h"
#include "shell/calls.h"
#include "support/departure.h"
#include "support/sailing.h"

namespace isles::battle {
namespace {

using shell::Record;
using shell::Resource;
using shell::SceneId;

/// Swordsmen strong enough to take any island wait in the pool, and no recruits are due.
Record readyToSail() {
  Record record = test::afterTutorial();
  record.horn = false;
  record.hero[1].nOf = 12;
  for (shell::HeroRecord& hero : record.hero) {
    // The strongest that upgrades can make them.
    hero.attack = 160;
    hero.hp = 350;
  }
  return record;
}

/// Fills the deck and departs as the player would. Returns the game as it was just before.
Record depart(test::Player& player, const shell::Handover& voyage) {
  test::openBoat(player, voyage);
  test::watchArrival(player);
  player.tap(crew::calls::kAuto);
  Record before = player.record();
  player.tap(test::boatOf(player).fare().spot().centre());
  return before;
}

/// The file as it stands (a kill), then after a trip to the background, then after closing.
void expectStored(test::Player& player, const Record& expected, std::string_view moment) {
  SCOPED_TRACE(moment);
  const auto same = [&] {
    const Record stored = player.storedRecord();
    EXPECT_EQ(std::tuple(stored.amount(Resource::food), stored.freeRuns, stored.army),
              std::tuple(expected.amount(Resource::food), expected.freeRuns, expected.army));
    return stored == expected;
  };
  EXPECT_TRUE(same()) << "killed";
  player.main().deactivate();
  EXPECT_TRUE(same()) << "in the background";
  player.main().activate();
  player.main().close();
  EXPECT_TRUE(same()) << "closed";
}

TEST(CutShort, AVoyageCostsNothingUntilItsResultIsPaid) {
  const struct {
    const char* name;
    shell::Handover voyage;
    bool web;
    int freeRuns, freeRunsLeft;
  } cases[] = {
      {"food", {.location = 3}, false, 0, 0},
      {"free run", {.location = 3}, false, 2, 1},
      {"web", {.location = 3}, true, 2, 2},
      {"riot", {.location = 2, .riotBattle = true}, false, 0, 0},
      {"pirates", {.location = 4, .pirateBattle = true}, false, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record start = readyToSail();
    start.freeRuns = c.freeRuns;
    start.daysAds3 = 2;  // This voyage begins with an advert.
    start.isle(2) = {.captured = true, .riot = true};
    test::Player player({.record = start, .web = c.web, .interstitials = test::Advert::manual});
    const Record before = depart(player, c.voyage);
    ASSERT_GT(before.army, 0);
    expectStored(player, before, "on the way");

    player.waitFor(SceneId::game);
    const Game& game = test::currentBattle(player);
    if (!c.web) player.runUntil([&] { return player.host.interstitials.shown > 0; });
    expectStored(player, before, "during the advert");
    if (!c.web) player.host.interstitials.dismissed.emit();
    player.run(10);
    expectStored(player, before, "landing");

    player.runUntil([&] { return game.world_battle_mode; });
    test::useSkills(player);
    player.run(30);
    expectStored(player, before, "in a fight");

    for (const shell::CallName button : {battle::calls::kPause, battle::calls::kFlag}) {
      player.tap(button);
    }
    expectStored(player, before, "about to give up");
    for (const shell::CallName button : {shell::calls::kNoPause, battle::calls::kBack2}) {
      player.tap(button);
    }

    int looks = 0;
    ASSERT_TRUE(test::fightToTheEnd(player, [&](test::Player& sailor) {
      test::useSkills(sailor);
      ++looks;
      EXPECT_TRUE(sailor.storedRecord() == before) << "killed in a fight, look " << looks;
    }));
    EXPECT_GT(looks, 5);
    const Record won = player.storedRecord();
    EXPECT_EQ(won.army, 0);
    EXPECT_GT(won.hero[1].nOf, before.hero[1].nOf);  // The crew is home again,
    if (c.voyage.pirateBattle) {
      EXPECT_EQ(won.pirateLevel, before.pirateLevel + 1);
    } else if (c.voyage.riotBattle) {
      EXPECT_FALSE(won.isle(2).riot);
    } else {
      EXPECT_TRUE(won.isle(3).captured);
    }
    EXPECT_EQ(won.day, before.day + 1);  // and the voyage paid.
    EXPECT_EQ(won.freeRuns, c.freeRunsLeft);
    expectStored(player, player.record(), "won");
    test::leaveBattle(player);
    player.crashAndRestart();
    EXPECT_EQ(player.record().hero[1].nOf, won.hero[1].nOf);
  }
}

TEST(CutShort, AGiveUpLosesTheCrewEvenIfTheGameIsKilledAtOnce) {
  test::Player player({.record = readyToSail()});
  const Record before = depart(player, {.location = 3, .locationRegion = 1});
  player.waitFor(SceneId::game);
  const Game& game = test::currentBattle(player);
  player.runUntil([&] { return game.world_battle_mode; });
  for (const shell::CallName button :
       {battle::calls::kPause, battle::calls::kFlag, shell::calls::kYesPause}) {
    player.tap(button);
  }
  const Record lost = player.storedRecord();
  EXPECT_EQ(lost.army, 0);
  EXPECT_EQ(lost.slot_viking, Record().slot_viking);
  EXPECT_EQ(lost.hero[1].nOf, before.hero[1].nOf);
  // So is the food, and nothing is paid.
  EXPECT_LT(lost.amount(Resource::food), before.amount(Resource::food));
  EXPECT_EQ(std::tuple(lost.amount(Resource::gold), lost.numberOfDeads),
            std::tuple(before.amount(Resource::gold), before.numberOfDeads));
  player.crashAndRestart();
  EXPECT_EQ(player.record(), lost);
}

}  // namespace
}  // namespace isles::battle
