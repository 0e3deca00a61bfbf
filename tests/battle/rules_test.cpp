/*
 * Checks the rules behind a voyage without playing one: how enemies are made and bought, how the
 * way is planned, which awards are drawn, what is paid and what a capture changes. The tests call
 * plain functions, mostly on a fresh record in which they change just the fields that matter to
 * them. The random source is seeded, and tests that need a certain draw force the values first.
 */
#include <gmock/gmock.h>

#include "battle/plan.h"
#include "battle/spoils.h"
#include "support/player.h"
#include "units/info_enemy.h"
#include "units/info_location.h"

namespace isles::battle {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class Rules : public testing::Test {
 protected:
  test::FakeRandom random{1};
  Record record = test::afterTutorial();
};

TEST_F(Rules, HeadingsTurnClockwiseFromStraightUp) {
  EXPECT_EQ(units::got_vracenie({5, 5}, {5, 5}), 0);
  EXPECT_EQ(units::got_vracenie({0, 0}, {9, 0}), 90);
  // Straight down is -180, not 180; y grows downwards.
  EXPECT_EQ(units::got_vracenie({0, 0}, {0, 9}), -180);
}

TEST_F(Rules, EnemiesGrowWithTheirLevel) {
  using testing::_;
  EXPECT_THAT(makeEnemyData(1, 1), FieldsAre(_, 28, 5, 2, _));
  EXPECT_THAT(makeEnemyData(35, 46), FieldsAre(_, 539, 181, 289, _));
  EXPECT_THAT(makeEnemyData(15, 35, 1.1), FieldsAre(15, 162, 26, 51, 3));
}

TEST_F(Rules, ABudgetGoesToOneKindFirstAndThenToEachInTurn) {
  const struct {
    int location;
    std::size_t battle;
    std::vector<int> kinds;
  } cases[] = {{1, 2, {1, 1, 2, 3}},
               {4, 0, {8, 8, 9, 8}},
               {4, 1, {9, 9, 10}},
               {35, 0, {5, 5, 5, 5, 6, 7, 5, 6, 5, 6}}};
  for (const auto& c : cases) {
    random.forced = {0};
    const Group group = islandGroups(record, {.location = c.location}, random).at(c.battle);
    EXPECT_TRUE(std::ranges::equal(group, c.kinds, {}, &units::EnemyOrder::skin, [](int kind) {
      // The group holds skins and the table holds kinds, so each kind is looked up before
      // comparing.
      return units::infoEnemy(kind).skin;
    })) << c.location;
  }
  record.region[1].riot_level = 1.5;
  EXPECT_EQ(enemyBudget(record, {.location = 1}), 880);
  // The riot level counts only in a riot: 880 × 1.5 = 1320.
  EXPECT_EQ(enemyBudget(record, {.location = 1, .riotBattle = true}), 1320);
  record.region[1].riot_level = 100;
  // Such a budget would buy far more, so it is the limit of 40 that shows.
  EXPECT_EQ(islandGroups(record, {.location = 1, .riotBattle = true}, random)[0].size(), 40);
}

TEST_F(Rules, EveryWayHasItsBattlesWithOneAtEitherEnd) {
  for (int location = 1; location <= shell::kIsles; ++location) {
    if (shell::locBosses(location) != 0) continue;
    const Plan plan = planVoyage(record, {.location = location}, random);
    const units::InfoLocation& island = units::infoLocation(location);
    EXPECT_EQ(std::ranges::count(plan.way, Stop::battle, &WayPoint::kind), island.enemy_points);
    EXPECT_EQ(plan.way.front().kind, Stop::battle);
    EXPECT_EQ(plan.way.at(island.points - 1).kind, Stop::battle);
    // Four points, for example, make 7000.
    EXPECT_EQ(plan.length_level(), 1500 * island.points + 1000);
  }
}

TEST_F(Rules, AwardsDependOnEditionIslandAndCrew) {
  using enum AwardKind;
  record.army = 10;
  EXPECT_THAT(awardPool(record, 15, false),
              ElementsAre(goldChest, hammerCrate, foodCrate, islandChest));
  record.army = 11;
  // Army, island and flag all differ from the first call, so the pair pins two whole combinations
  // and not single causes.
  EXPECT_THAT(awardPool(record, 16, true), ElementsAre(goldChest, hammerCrate, foodCrate, cage));

  // The two rolls lie on either side of the rune chest's threshold.
  for (const auto& [roll, drawn] : {std::pair{0.305, runeChest}, {0.315, goldChest}}) {
    auto pool = awardPool(record, 16, false);
    random.forced = {0.7, roll, 0};
    EXPECT_EQ(drawAward(pool, random), drawn);
    // The rune chest leaves the pool even when the roll went to the gold chest.
    EXPECT_THAT(pool, testing::Not(testing::Contains(runeChest)));
  }
  EXPECT_EQ(awardAmount(Resource::runes, 249, random), 10);
  EXPECT_EQ(awardAmount(Resource::runes, 3345, random), 46);
  random.forced = {0.99};
  EXPECT_EQ(awardAmount(Resource::stuff, 1010, random), 172);
}

TEST_F(Rules, CardsAndTheComebackRaiseAllButRunes) {
  record.dayBonus[12] = 1.1;
  record.dayBonus[18] = 0.9;
  record.numberOfDeads = 1.5;
  // 19 × 1.5 = 28.5 gives 28. The 30 shows a rounding between the factors, as 19 × 1.5 × 1.1 in
  // one go is 31.35. Runes stay at 19.
  EXPECT_THAT(payment(record, {{19, 19, 19, 19}}).amounts, ElementsAre(30, 28, 25, 19));
}

TEST_F(Rules, ACaptureCountsOnceAndOnlyAGateOpensARegion) {
  EXPECT_FALSE(captureIsland(record, 40, 7, random));
  EXPECT_EQ(std::ranges::count(record.region[1].prize, true), 1);
  EXPECT_TRUE(captureIsland(record, 39, 7, random));
  EXPECT_EQ(record.region[5].time, 7);
  EXPECT_EQ(record.addNextPieceOfMap, 5);
  EXPECT_EQ(record.region[4].taxTime, 310);
  EXPECT_EQ(std::ranges::count(record.region[5].prize, true), 0);

  // A second capture of the same island may change nothing in the record, even though its third
  // argument is now 8.
  const Record before = record;
  EXPECT_FALSE(captureIsland(record, 39, 8, random));
  EXPECT_EQ(record, before);
}

}  // namespace
}  // namespace isles::battle
