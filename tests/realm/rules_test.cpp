/*
 * Tests the realm's rules directly on a record, without a player or a screen. The fixture gives
 * each test a fresh record and a random source whose next numbers can be forced, so a test picks
 * the card, chest or riot it wants. Forced numbers are used in the order in which the rule draws
 * them, so a rule that draws in another order breaks these tests.
 */
#include <set>

#include <gmock/gmock.h>

#include "crew/counter_text.h"
#include "realm/economy.h"
#include "realm/threats.h"
#include "support/home.h"

namespace isles::test {
namespace {

using namespace realm;
using testing::ElementsAre;
using testing::IsEmpty;

/// The random number for which rnd(n) gives `value`.
constexpr double roll(int value, int n) {
  // The half aims at the middle of the value's share, away from rounding at its edges: roll(3, 8)
  // is 0.4375, and 8 times that is 3.5, which truncates to 3.
  return (value + 0.5) / n;
}

struct RealmRules : testing::Test {
  void captureAll(int first, int last) {
    for (int location = first; location <= last; ++location) capture(record, location);
  }

  shell::Record record = afterTutorial();
  FakeRandom random{1};
};

TEST_F(RealmRules, CountersAndTimersAreShortened) {
  // Exactly 1000 stays whole. Ties go up: 1.25 gives 1.3 and 10.5 gives 11, where printf's
  // rounding to even would give 1.2 and 10.
  for (const auto& [amount, text] : {std::pair{1000, "1000"},
                                     {1001, "1.0K"},
                                     {1250, "1.3K"},
                                     {9999, "10.0K"},
                                     {10500, "11K"},
                                     {INT_MAX, "2147484K"}}) {
    EXPECT_EQ(crew::convertText(amount), text);
  }
  EXPECT_EQ(setTime(65), "01:05");
  EXPECT_EQ(setTime(6000), "100:00");
}

TEST_F(RealmRules, IncomeGoesByLevelSortAndCardsAndSkipsRiots) {
  captureAll(1, 4);
  record.isle(1).lev = 4;
  record.isle(2).sort = Resource::stuff;
  record.isle(3) = {.captured = true, .lev = 5, .sort = Resource::food};
  record.isle(4).riot = true;
  EXPECT_THAT(incomeOf(record, 1).values.items, ElementsAre(70, 5, 50));
  record.dayBonus[1] = 0.9;
  record.dayBonus[6] = 1.05;
  // Fractions are dropped: gold is 70 * 1.05 = 73.5, so 73, and food 50 * 1.05 = 52.5, so 52.
  EXPECT_THAT(incomeOf(record, 1).values.items, ElementsAre(73, 4, 52));
}

TEST_F(RealmRules, ATaxIsDueAWholeSecondAfterItsIntervalWhichACardShortens) {
  record.region[1].taxTime = 300;
  record.dayBonus[13] = 0.75;
  // The interval shrinks to 300 * 0.75 = 225 seconds. Zero still means waiting; the tax is due
  // once the result is negative.
  collectTax(record, 1, 1e6);
  EXPECT_EQ(secondsToTax(record.region[1], 1e6 + 225'999), 0);
  EXPECT_EQ(secondsToTax(record.region[1], 1e6 + 226'000), -1);
}

TEST_F(RealmRules, PricesAndChestsTruncate) {
  record.dayBonus[16] = 1 - 7 * 0.01;
  record.isle(1).lev = 3;
  // In floating point 1 - 0.07 is slightly under 0.93, so a price of 500, for one, comes to just
  // under 465 and is cut to 464.
  EXPECT_EQ(levelPrice(record, 1).food, 464);

  record.dayBonus[17] = 1.1;
  random.forced = {roll(2, 3), roll(14, 15)};
  EXPECT_EQ(openSeaChest(record, 3, 1, random).amount, 100);
  EXPECT_EQ(record.amount(Resource::food), 150);
}

TEST_F(RealmRules, AWeekSetsOnlyItsOwnTwoMultipliers) {
  // Left over from an earlier week; it must be back at its old value after the draw.
  record.dayBonus[9] = 1.1;
  // Good card, bad card, then their sizes. Roll 3 gives card 4, and as the bad draw passes over
  // that card, its 3 gives card 5. Sizes start at 3 percent, so 4 means 7 and 2 means 5.
  random.forced = {roll(3, 23), roll(3, 22), roll(4, 8), roll(2, 8)};
  addNewDayInfo(record, random);
  auto expected = afterTutorial().dayBonus;
  expected[4] = 1 - 7 * 0.01;
  expected[5] = 1 + 5 * 0.01;
  EXPECT_EQ(record.dayBonus, expected);
  EXPECT_EQ(record.dayN2, -5);
  EXPECT_EQ(gotInfoDay(record, Omen::good), "Discount on upgrade boat 7%");
  EXPECT_EQ(gotInfoDay(record, Omen::bad), "Increase prices on upgrade vikings 5%");

  random.forced = {roll(6, 23), roll(0, 22), roll(7, 8), roll(2, 8)};
  addNewDayInfo(record, random);
  EXPECT_EQ(record.dayBonus[1], 1 - 5 * 0.01);
  EXPECT_EQ(gotInfoDay(record, Omen::good), "Inflow new vikings  +10%");
  EXPECT_EQ(gotInfoDay(record, Omen::bad), "Income stuff from captured islands -5%");
}

TEST_F(RealmRules, SumCardsGrowWithTheRealmAndTakeNoMoreThanThereIs) {
  captureAll(1, 10);
  random.forced = {roll(20, 23), roll(21, 22), roll(49, 50), roll(0, 50)};
  addNewDayInfo(record, random);
  // The robber's sum is 150 but only 50 food is there, so it stops at 0, while the text below
  // still names the full sum.
  EXPECT_THAT(record.res.items, ElementsAre(690, 50, 0, 0));
  EXPECT_EQ(gotInfoDay(record, Omen::bad), "Somebody robbed you on  150 food");
}

TEST_F(RealmRules, RiotsNeedAVoyageAStrongHoldAndBadLuck) {
  captureAll(1, 8);
  record.dayGo = true;
  const auto riots = [&](int dice, auto change) {
    // Each case changes a copy, so that one riot or condition does not carry over to the next.
    shell::Record changed = record;
    change(changed);
    random.forced = {roll(dice, 100), roll(2, 8)};
    return rollRiots(changed, random);
  };
  EXPECT_THAT(riots(93, [](auto&) {}), ElementsAre(3));
  EXPECT_THAT(riots(92, [](auto&) {}), IsEmpty());
  // Seven islands are too few, where eight were enough above.
  EXPECT_THAT(riots(99, [](auto& r) { r.region[1].nOf = 7; }), IsEmpty());
  EXPECT_THAT(riots(99, [](auto& r) { r.dayGo = false; }), IsEmpty());
  EXPECT_THAT(riots(99, [](auto& r) { r.day = 8; }), IsEmpty());
  EXPECT_THAT(riots(99, [](auto& r) { r.riot_free = 1; }), IsEmpty());
  EXPECT_THAT(riots(99, [](auto& r) { r.tutoAllEnded = 1; }), IsEmpty());
}

TEST_F(RealmRules, EveryIslandButABossesMayRiotOnce) {
  captureAll(31, 40);
  record.dayGo = true;
  // A multiset, so that an island that revolts twice would show up twice. Location 37, the boss's,
  // is missing from the expected list.
  std::multiset<int> revolts;
  for (int voyage = 0; voyage < 2000; ++voyage) {
    for (const int location : rollRiots(record, random)) revolts.insert(location);
  }
  EXPECT_THAT(revolts, ElementsAre(31, 32, 33, 34, 35, 36, 38, 39, 40));
}

TEST_F(RealmRules, PiratesMoveWhenBeatenOrInANewWeekButNotTooSoon) {
  record.region[4].open = true;
  const struct {
    int from;
    double ms;
    bool newWeek;
    int to;
  } cases[] = {
      {0, 280'000, true, 0}, {0, 280'001, false, 4}, {1, 1e6, false, 1}, {1, 1e6, true, 4}};
  for (const auto& c : cases) {
    record.pirateRegion = c.from;
    random.forced = {roll(1, 2)};
    relocatePirates(record, random, record.pirateTime + c.ms, c.newWeek);
    EXPECT_EQ(record.pirateRegion, c.to);
  }
}

}  // namespace

}  // namespace isles::test
