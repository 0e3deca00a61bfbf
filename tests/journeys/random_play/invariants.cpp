/*
 * Recomputes what a record's fields must be from one another, and throws at the first that
 * disagrees. Many fields hold totals or results of upgrades that could also be worked out, so a
 * change that updates one and forgets the other shows up here. A record without game_ex is held to
 * nothing.
 */
#include "journeys/random_play/invariants.h"

#include <algorithm>
#include <cmath>

namespace isles::test {
namespace {

using shell::Record;

// The tolerance is relative, so an expected 0 must be met exactly.
bool near(double value, double expected) {
  return std::abs(value - expected) <= 1e-9 * std::abs(expected);
}

void checkRegion(const shell::RegionRecord& region, int number) {
  const auto captures = std::ranges::count(region.isle, true, &shell::IsleRecord::captured);
  require(region.nOf == captures, "a region counts its captures");
  require(region.taxCan == (captures > 0), "a region pays taxes from its first capture on");
  // Region 2 with 3 captures needs 170 + 60 + 30 = 260.
  require(region.taxTime == 170 + 30 * number + 10 * captures, "each capture slows the tax");
  require(region.open || (captures == 0 && std::ranges::count(region.prize, true) == 0),
          "a closed region has no captures and no sea chests");
  for (const shell::IsleRecord& isle : region.isle) {
    require(isle.captured || !isle.riot, "only captured islands riot");
  }
}

void checkRealm(const Record& record) {
  int captures = 0;
  for (int number = 1; number <= shell::kRegions; ++number) {
    checkRegion(record.region[number], number);
    captures += record.region[number].nOf;
  }
  // Each region's own count has been checked against its islands by now, so this sum can rely on
  // it.
  require(record.capturedIslands == captures, "the realm counts its captures");
  require(record.pirateRegion == 0 || record.region[record.pirateRegion].open,
          "the pirates lie in an open region");
  require(std::ranges::min(record.res) >= 0, "no resource is negative");
}

void checkWeek(const Record& record) {
  constexpr int kLastMultiplier = 20;
  // Two zeros are allowed, as no card has been drawn then.
  require(record.dayType1 == 0 || record.dayType1 != record.dayType2, "a week's cards differ");
  for (int type = 1; type <= record.dayBonus.size(); ++type) {
    const bool drawn = type == record.dayType1 || type == record.dayType2;
    // Works both ways: a drawn card up to 20 must have a bonus other than 1, while a card beyond
    // 20 keeps 1 even when drawn.
    require((record.dayBonus[type] != 1) == (drawn && type <= kLastMultiplier),
            "only the week's own cards have an effect");
  }
}

void checkDeck(const Record& record) {
  const auto filled = [](int type) { return type != 0; };
  require(record.maxArmy == 4 + record.boatLevelOf[4], "the deck grows with its upgrades");
  require(record.army == std::ranges::count_if(record.slot_viking, filled), "the crew is counted");
  // The crew needn't stand without gaps, but each slot from maxArmy on must be empty. The check of
  // maxArmy above comes first, as the range starts there.
  require(
      std::none_of(record.slot_viking.begin() + record.maxArmy, record.slot_viking.end(), filled),
      "nobody stands beyond the deck");
}

void checkWeapons(const Record& record) {
  struct Weapon {
    int icon;
    double damage;
    int hits;
  };
  // Weapons and icons are numbered differently: the first weapon's level is kept under icon 2, the
  // second's under icon 3 and the third's under icon 1.
  constexpr OneBased<Weapon, 3> kWeapons{{{{2, 70, 20}, {3, 100, 8}, {1, 150, 15}}}};
  for (int number = 1; number <= kWeapons.size(); ++number) {
    const auto [icon, damage, hits] = kWeapons[number];
    const shell::BoatAbyRecord& weapon = record.boatAby[number];
    require(weapon.level == record.boatLevelOf[icon], "a weapon's icon shows its level");
    // Levels 0 and 1 give the same power, which is 150 / 15 = 10 for the third weapon. The damage
    // is made whole before it is shared among the hits, and the other order would give other
    // numbers.
    require(weapon.power == whole(damage * std::pow(1.46, std::max(0, weapon.level - 1))) / hits,
            "a weapon's power follows from its level");
  }
}

void checkHero(const shell::HeroRecord& hero, const shell::HeroRecord& fresh) {
  // An icon starts at level 1, so its purchases are one fewer than its level.
  const auto bought = [&](int icon) { return hero.icon_level[icon] - 1; };
  int purchases = 0;
  for (int icon = 1; icon <= hero.icon_price.size(); ++icon) {
    purchases += bought(icon);
    // Two purchases make a price 1.14 * 1.14 = 1.2996 times the first one. It is compared loosely,
    // as rounding depends on how the product was reached.
    require(near(hero.icon_price[icon], fresh.icon_price[icon] * std::pow(1.14, bought(icon))),
            "a stat's price follows from its level");
  }
  require(hero.level == 1 + purchases, "a viking's level counts its upgrades");
  // Icon 2 at level 3 means two purchases, so 4 more hp. Icon 3 is the one that lowers its stat,
  // by 10 each time.
  require(hero.attack == fresh.attack + bought(1) && hero.hp == fresh.hp + 2 * bought(2) &&
              hero.aby_time == fresh.aby_time - 10 * bought(3) &&
              near(hero.abyPower, fresh.abyPower + 0.02 * bought(4)) &&
              near(hero.weak, fresh.weak + 0.01 * bought(5)) &&
              hero.passive == fresh.passive + bought(6),
          "a viking's stats follow from its upgrades");
}

}  // namespace

void checkLoadsAgain(const Record& record) {
  if (!record.game_ex) return;
  require(Record::fromValues(record.toValues()) == record, "the record would load again");
}

void checkInvariants(const Record& record) {
  checkLoadsAgain(record);
  if (!record.game_ex) return;
  checkRealm(record);
  checkWeek(record);
  checkDeck(record);
  checkWeapons(record);
  // A new game supplies the starting stats and prices, so these checks needn't repeat them and
  // follow when they are rebalanced.
  const Record fresh = Record::newGame(0);
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    checkHero(record.hero[type], fresh.hero[type]);
  }
}

}  // namespace isles::test
