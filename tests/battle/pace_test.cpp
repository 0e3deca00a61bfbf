// The frame counts between the phases of a voyage.

#include "battle/calls.h"
#include "battle/skirmish.h"

namespace isles::battle {
namespace {

class Pace : public Skirmish {
 protected:
  // Compares with the count at the start, so earlier sounds of that name don't end the wait.
  int framesUntilHeard(const std::string& sound) {
    const int before = heard(sound);
    return player.runUntil([&] { return heard(sound) > before; });
  }
};

TEST_F(Pace, AGroupAppearsInPairsAndStopsTheCrewOnTheSameFrameEveryTime) {
  sail({1});
  player.runUntil([&] { return game->world_run_mode; });
  // The first point, at 1500, is put on the field once the crew is less than 600 from it.
  EXPECT_EQ(player.runUntil([&] { return game->foes.size() > 0; }), 113);
  ASSERT_EQ(game->plan.groups[0].size(), 4);
  // The four come over three frames: one, then two, then the last.
  for (const int present : {1, 3, 4}) {
    EXPECT_EQ(game->foes.size(), present);
    player.run();
  }
  // Adds the three frames the loop above has run.
  EXPECT_EQ(3 + framesUntilHeard("newBattle"), 69);
}

TEST_F(Pace, AWinWaitsForTheLastFallAndItsGoldAndThenTheCrewRests) {
  fight({1});
  int gold = 0;
  for (Foe* foe : game->foes) {
    foe->hp = 1;
    gold += foe->gold;
  }
  player.runUntil([&] { return game->foes.allDead(); });
  // With all the enemies dead the tap must be ignored, so the button stays ready.
  player.tap(*game->skills.abyOf(1));
  EXPECT_TRUE(game->skills.abyOf(1)->is(Aby::State::ready));
  framesUntilHeard("win");
  EXPECT_EQ(game->take[Resource::gold], gold);
  EXPECT_EQ(player.runUntil([&] { return game->world_run_mode; }), 81);
}

TEST_F(Pace, ADefeatIsCountedFromTheEndOfTheLastFallAndNotDuringAPause) {
  fight({1});
  slay(game->crew[0]);
  player.runUntil([&] { return !game->crew[0].exist; });
  player.tap(battle::calls::kPause);
  // These 100 frames must not count towards the 31.
  player.run(100);
  player.tap(battle::calls::kBack2);
  EXPECT_EQ(framesUntilHeard("defeat"), 31);
}

TEST_F(Pace, TheStrongholdBringsTheFanfareAndThenTheResult) {
  test::putCrewOnDeck(record, 6, 100, kTough);
  game = &test::setSail(player, 1);
  // Raises the limit, for the whole way has to be travelled first.
  player.runUntil([&] { return game->wayAhead.empty() && !game->world_run_mode; }, 10'000);
  EXPECT_EQ(framesUntilHeard("wonIsland"), 5);
  // Both counts start where the crew stops, so the 5 frames to the fanfare are added in.
  EXPECT_EQ(5 + player.runUntil([&] { return player.button(battle::calls::kHouse); }), 61);
}

TEST_F(Pace, ThePiratesStandOffOnceTheirHealthIsCounted) {
  game = &test::setSail(player, 1, test::Errand::raid);
  // The shown total marks the frame from which the 81 are counted.
  player.runUntil([&] { return player.text(std::to_string(game->foes.overallHp())); }, 30);
  EXPECT_EQ(player.runUntil([&] { return game->world_battle_mode; }), 81);
}

}  // namespace
}  // namespace isles::battle
