/*
 * Tests the prices and effects of boat and viking upgrades directly on a record, without a screen.
 * An offer tells the present value, the next one and the price; a purchase then changes the
 * record, and the tests compare the two. The later tests push values to their limits: each bought
 * record must load again unchanged, and prices too large for a whole number must stay out of
 * reach.
 */
#include <climits>

#include <gmock/gmock.h>

#include "crew/boat_upgrades.h"
#include "crew/price.h"
#include "crew/viking_upgrades.h"
#include "shell/record_keys.h"
#include "shell/record_reach.h"

namespace isles::crew {
namespace {

using shell::Record;
using shell::Resource;
using shell::keys::key;

TEST(BoatUpgrades, PricesAreCutAtEveryStepAndDamageOnlyOnce) {
  struct Level {
    int gold, stuff, next, power;
  };
  // Prices grow by 1.6 from the price already cut: 768 gives 1228.8, charged as 1228, and that
  // gives 1964. Growing the uncut 1228.8 would give 1966. Power grows by 1.46 and is cut at the
  // end alone: 10 becomes 14.6 and then 21.3, shown as 14 and 21, whereas growing the cut 14 would
  // give 20.
  const struct {
    BoatItem item;
    int boatAby;
    std::vector<Level> levels;
  } weapons[] = {
      {BoatItem::greekFire,
       3,
       {{300, 150, 150, 10},
        {480, 240, 219, 14},
        {768, 384, 319, 21},
        {1228, 614, 466, 31},
        {1964, 982, 681, 45}}},
      {BoatItem::archery, 1, {{240, 100, 102, 5}, {384, 160, 149, 7}, {614, 256, 217, 10}}},
      {BoatItem::catapult, 2, {{200, 120, 100, 12}, {320, 192, 146, 18}, {512, 307, 213, 26}}},
  };
  for (const auto& [item, boatAby, levels] : weapons) {
    Record record = Record::newGame(0);
    for (const Level& level : levels) {
      SCOPED_TRACE(level.gold);
      // The purse holds 1 gold and 2 stuff more than the price, so these remainders prove that
      // exactly the price was taken.
      record.res = {{level.gold + 1, level.stuff + 2}};
      EXPECT_EQ(boatOffer(record, item).next, level.next);
      buyUpgrade(record, item);
      EXPECT_THAT(record.res.items, testing::ElementsAre(1, 2, 0, 0));
      EXPECT_EQ(record.boatAby[boatAby].power, level.power);
      EXPECT_EQ(record.boatAby[boatAby].level, levelOf(record, item));
    }
  }
}

TEST(BoatUpgrades, TheWeekCardAppliesAfterTheGrowth) {
  Record record = Record::newGame(0);
  for (int bought = 0; bought < 6; ++bought) buyUpgrade(record, BoatItem::crewSize);
  // Set after the six purchases, so the card lowers just the present offer and has no part in the
  // growth that led to it.
  record.dayBonus[4] = 0.9;
  EXPECT_THAT(boatOffer(record, BoatItem::crewSize), testing::FieldsAre(11, 12, 201, 97));
}

TEST(VikingUpgrades, TheStoredPriceGrowsUnrounded) {
  const struct {
    int type;
    double card;
    std::vector<int> charges;
  } cases[] = {{3, 1, {7, 7, 9, 10, 11, 13}}, {1, 0.95, {9, 10, 12, 14, 16, 18}}};
  // The charge is a whole number but the price kept behind it is not. Type 3 pays 7, 7 and then 9:
  // had the price been cut to 7 when stored, the same growth would have given 7 for ever.
  for (const auto& [type, card, charges] : cases) {
    Record record = Record::newGame(0);
    record.dayBonus[5] = card;
    for (const int charge : charges) {
      record.res[1] = 100;
      buyStat(record, type, VikingItem::attack);
      EXPECT_EQ(record.res[1], 100 - charge);
    }
    // Six purchases on top of the starting level 1.
    EXPECT_EQ(record.hero[type].level, 7);
  }
}

TEST(VikingUpgrades, APurchaseGivesWhatWasPromised) {
  const struct {
    VikingItem stat;
    const char* now;
    const char* next;
  } cases[] = {
      {VikingItem::attack, "10", "11"},           {VikingItem::health, "50", "52"},
      {VikingItem::reload, "30.00 s", "29.83 s"}, {VikingItem::skillPower, "150%", "152%"},
      {VikingItem::favouredEnemy, "20%", "21%"},  {VikingItem::passive, "2%", "3%"},
  };
  Record record = Record::newGame(0);
  for (const auto& [stat, now, next] : cases) {
    EXPECT_THAT(statOffer(record, 1, stat), testing::FieldsAre(now, next, testing::_));
    buyStat(record, 1, stat);
    // The text promised as next must now be the present value, down to the last digit shown.
    EXPECT_EQ(statOffer(record, 1, stat).now, next);
  }
}

TEST(VikingUpgrades, GoldenGearCountsInTheValueButNotInTheStep) {
  Record record = Record::newGame(0);
  record.hero[6].gold = true;
  // The gear adds a fifth to the stored attack: 14 shows as 16, and 15 as 18. The offer simply
  // adds one to the shown value, so it reads 17 before the purchase although 18 follows.
  EXPECT_THAT(statOffer(record, 6, VikingItem::attack), testing::FieldsAre("16", "17", 14));
  buyStat(record, 6, VikingItem::attack);
  EXPECT_THAT(statOffer(record, 6, VikingItem::attack), testing::FieldsAre("18", "19", 15));
  // Near the end of its purchases too, where the gear shows more than any stored value can be.
  record.hero[6].attack = 150;
  EXPECT_THAT(statOffer(record, 6, VikingItem::attack), testing::FieldsAre("180", "181", 15));
  record.hero[6].hp = shell::kStrongestHero.hp;
  // At the top of health the present and the next value are the same, since nothing more can be
  // gained.
  EXPECT_THAT(statOffer(record, 6, VikingItem::health), testing::FieldsAre("423", "423", 12));
}

/// Each stat of each type at its top, as a damaged record that the load lets by may hold it, along
/// with its price, its icon's level and the type's level: one more purchase moves none of them
/// past what the load takes, and the record loads again as it is.
TEST(VikingUpgrades, AStatAtItsTopGrowsNoFurther) {
  constexpr bool kDown = true;  // A faster reload is fewer frames.
  const struct {
    VikingItem stat;
    const char* key;
    bool down = false;
  } cases[] = {
      {VikingItem::attack, "hero_attack_#"},      {VikingItem::health, "hero_hp_#"},
      {VikingItem::reload, "aby#_time", kDown},   {VikingItem::skillPower, "hero_abyPower_#"},
      {VikingItem::favouredEnemy, "hero_weak_#"}, {VikingItem::passive, "hero_passive_#"},
  };
  const auto reach = Record::reach();
  for (const auto& [stat, pattern, down] : cases) {
    for (int type = 1; type <= shell::kVikingTypes; ++type) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << pattern);
      const int icon = static_cast<int>(stat);
      auto values = Record::newGame(0).toValues();
      // The top of the reload is its least value, as the stat improves downwards. The other stats
      // stand at their most.
      values.at(key(pattern, type)) =
          down ? reach.at(key(pattern, type)).least : reach.at(key(pattern, type)).most;
      for (const std::string& name :
           {key("hero_icon_#price_#", icon, type), key("hero_icon_#level_#", icon, type),
            key("hero_level_#", type)}) {
        values.at(name) = reach.at(name).most;
      }
      const Record top = Record::fromValues(values);
      Record record = top;
      // The largest purse, so that a lack of gold cannot be what keeps the record within its
      // limits.
      record.res[1] = INT_MAX;
      buyStat(record, type, stat);
      for (const auto& [name, value] : record.toValues()) {
        ASSERT_GE(value, reach.at(name).least) << name;
        ASSERT_LE(value, reach.at(name).most) << name;
      }
      EXPECT_EQ(record.hero, top.hero);
      EXPECT_EQ(Record::fromValues(record.toValues()), record);
    }
  }
}

/// Every upgrade of every type, bought one at a time until even the cheapest week asks more than
/// the largest purse holds. Each purchase gives what its offer promised, and the record that it
/// leaves loads as it is.
TEST(Upgrades, EachPurchaseToTheLastTellsAndLoadsAgain) {
  Record record = Record::newGame(0);
  // Both cards at 0.9 make prices as low as they get, which allows the longest run of purchases.
  record.dayBonus[static_cast<int>(shell::WeekCard::vikingPrices)] = 0.9;
  record.dayBonus[static_cast<int>(shell::WeekCard::boatPrices)] = 0.9;
  const auto fillPurse = [&] { record.res = {{INT_MAX, INT_MAX}}; };
  // A failed ASSERT leaves just this lambda. The callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  const auto expectLoads = [&] { ASSERT_EQ(Record::fromValues(record.toValues()), record); };
  int purchases = 0;
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    for (int item = 1; item < kVikingItems; ++item) {
      const auto stat = static_cast<VikingItem>(item);
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << gotTitle(type, stat));
      // The purse is refilled before each price check, so the loop ends when a single purchase
      // costs more than INT_MAX, not when savings run out.
      for (fillPurse(); canPay(record, Resource::gold, statOffer(record, type, stat).gold);
           fillPurse()) {
        const StatOffer offer = statOffer(record, type, stat);
        // An offer that promises no gain would let the player pay for nothing.
        ASSERT_NE(offer.next, offer.now) << "after " << purchases << " purchases";
        buyStat(record, type, stat);
        ASSERT_EQ(statOffer(record, type, stat).now, offer.next);
        ASSERT_NO_FATAL_FAILURE(expectLoads());
        ++purchases;
      }
    }
  }
  for (int item = 1; item <= static_cast<int>(BoatItem::crewSize); ++item) {
    const auto upgrade = static_cast<BoatItem>(item);
    SCOPED_TRACE(gotTitle(upgrade));
    // Boat upgrades can also end at a highest level, before their price outgrows the purse.
    for (fillPurse(); !atMaximum(record, upgrade) && checkPrice(record, boatOffer(record, upgrade));
         fillPurse()) {
      const BoatOffer offer = boatOffer(record, upgrade);
      const int level = levelOf(record, upgrade);
      buyUpgrade(record, upgrade);
      ASSERT_EQ(levelOf(record, upgrade), level + 1);
      ASSERT_EQ(boatOffer(record, upgrade).now, offer.next);
      ASSERT_NO_FATAL_FAILURE(expectLoads());
      ++purchases;
    }
  }
  // Guards against loops that end too early and so check next to nothing.
  EXPECT_GT(purchases, 5000);
}

TEST(Prices, ThoseBeyondAWholeNumberStayUnaffordable) {
  Record record = Record::newGame(0);
  record.res = {{INT_MAX, INT_MAX}};
  record.dayBonus[4] = record.dayBonus[5] = 0.9;
  // At a growth of 1.6 per level the price is over 10^14 here, and the viking's 1e10 is still 9e9
  // after the card. Both exceed INT_MAX and must not wrap round to something payable.
  record.boatAby[1].level = 60;
  record.hero[1].icon_price[1] = 1e10;
  EXPECT_FALSE(checkPrice(record, boatOffer(record, BoatItem::archery)));
  EXPECT_FALSE(canPay(record, Resource::gold, statOffer(record, 1, VikingItem::attack).gold));
}

TEST(Prices, ALevelOfBillionsIsPricedAtOnceAndStaysUnaffordable) {
  Record record = Record::newGame(0);
  record.res = {{INT_MAX, INT_MAX}};
  // The price has to come without a step for each level, or the test would run through two billion
  // of them.
  record.boatAby[2].level = INT_MAX;
  record.boatLevelOf[4] = INT_MAX;
  for (const BoatItem item : {BoatItem::catapult, BoatItem::crewSize}) {
    const BoatOffer offer = boatOffer(record, item);
    // The price is held at INT_MAX, and a purse of exactly that much must still not be enough. A
    // price at this limit therefore counts as out of reach.
    EXPECT_EQ(offer.gold, INT_MAX);
    EXPECT_FALSE(checkPrice(record, offer));
  }
  EXPECT_EQ(boatOffer(record, BoatItem::catapult).next, INT_MAX);
}

}  // namespace
}  // namespace isles::crew
