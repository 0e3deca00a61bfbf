#pragma once

// How far play can take the values of the record that grow. The load check holds each key to
// these, so that a damaged record can hold nothing that the game itself never writes, and each
// upgrade stops at them, so that a damaged record that passes cannot grow past them either. They
// are worked out from the upgrades' own tables and rules, and each key's reach is that of all the
// types or weapons that share it.

#include <algorithm>
#include <climits>
#include <limits>

#include "shell/boat_balance.h"
#include "shell/viking_balance.h"

namespace isles::shell {

/// The least that a week card can make any price: a good card at its strongest.
constexpr double kCheapestWeek = loweredBy(kStrongestCard);

/// Whether the largest purse can pay a price in the cheapest week. What a whole number cannot hold
/// is more than anyone can own.
constexpr bool payable(double price) {
  return whole(price * kCheapestWeek) < INT_MAX;
}

/// Purchases of a viking's stat whose price starts at `price`, until it is no longer payable.
constexpr int statPurchases(double price) {
  int purchases = 0;
  for (; payable(price); ++purchases) price *= kVikingPriceGrowth;
  return purchases;
}

/// The cheapest price of a stat, in a new game.
constexpr double kCheapestStat = [] {
  double cheapest = kNewHeroes[1].icon_price[1];
  for (const NewHero& type : kNewHeroes) {
    for (const double price : type.icon_price) cheapest = std::min(cheapest, price);
  }
  return cheapest;
}();
/// Of any one stat of any type: the cheapest price goes furthest.
constexpr int kMostStatPurchases = statPurchases(kCheapestStat);

/// The start of each stat that is the weakest among the types, or the strongest, each on its own.
constexpr HeroRecord startOfAny(bool strongest) {
  HeroRecord any = newHero(kNewHeroes[1]);
  for (const NewHero& type : kNewHeroes) {
    forEachStat([&](const auto& stat) {
      const auto start = newHero(type).*stat.member;
      auto& kept = any.*stat.member;
      // Of two starts, the stronger lies further in the direction of the stat's step.
      const bool stronger = stat.step > 0 ? start > kept : start < kept;
      if (stronger == strongest) kept = start;
    });
  }
  return any;
}
constexpr HeroRecord kWeakestNewHero = startOfAny(false);

/// The strongest that each stat can grow: from the strongest start among the types, by the most
/// purchases of any. It also holds the highest levels, of each icon and of a type.
constexpr HeroRecord kStrongestHero = [] {
  HeroRecord strongest = startOfAny(true);
  for (int stat = 1; stat < kVikingItems; ++stat) {
    for (int bought = 0; bought < kMostStatPurchases; ++bought) {
      purchase(strongest, VikingItem{stat});
    }
  }
  return strongest;
}();

/// A price is stored one growth past the last that could be paid.
constexpr double kDearestStat = INT_MAX / kCheapestWeek * kVikingPriceGrowth;

/// What the load takes of a value, and where each growth stops. Whole numbers are held to what an
/// int can hold besides.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();

  template <class Value>
  constexpr Value held(Value value) const {
    if (value < min) return static_cast<Value>(min);
    return value > max ? static_cast<Value>(max) : value;
  }
};

/// Of a stat of any type: from the weakest start to the furthest growth.
constexpr Range rangeOf(const auto& stat) {
  const double weakest = kWeakestNewHero.*stat.member;
  const double strongest = kStrongestHero.*stat.member;
  return {std::min(weakest, strongest), std::max(weakest, strongest)};
}
constexpr Range kStatPrices{kCheapestStat, kDearestStat};
constexpr Range iconLevels(int icon) {
  return {1.0 * kWeakestNewHero.icon_level[icon], 1.0 * kStrongestHero.icon_level[icon]};
}
constexpr Range kHeroLevels{1.0 * kWeakestNewHero.level, 1.0 * kStrongestHero.level};

/// Holds all that a purchase moves within what the load takes.
constexpr void holdWithinReach(HeroRecord& hero) {
  forEachStat([&](const auto& stat) { hero.*stat.member = rangeOf(stat).held(hero.*stat.member); });
  for (int icon = 1; icon <= hero.icon_price.size(); ++icon) {
    hero.icon_price[icon] = kStatPrices.held(hero.icon_price[icon]);
  }
  for (int icon = 1; icon <= hero.icon_level.size(); ++icon) {
    hero.icon_level[icon] = iconLevels(icon).held(hero.icon_level[icon]);
  }
  hero.level = kHeroLevels.held(hero.level);
}

/// Purchases of one boat upgrade, from its first prices on, until they are no longer payable.
constexpr int boatPurchases(double gold, double stuff, double growth) {
  int purchases = 0;
  for (; payable(gold) && payable(stuff); ++purchases) {
    gold = grownPrice(gold, growth, 1);
    stuff = grownPrice(stuff, growth, 1);
  }
  return purchases;
}

/// The cheapest of the weapons, with the highest level that a new game gives any of them and the
/// hardest and most shared of their hits.
constexpr BoatUpgrade kBoldestWeapon = [] {
  BoatUpgrade boldest = kBoatUpgrades[1];
  for (int number = 1; number <= kBoatWeapons; ++number) {
    const BoatUpgrade& weapon = kBoatUpgrades[number];
    boldest.gold = std::min(boldest.gold, weapon.gold);
    boldest.stuff = std::min(boldest.stuff, weapon.stuff);
    boldest.growth = std::min(boldest.growth, weapon.growth);
    boldest.firstLevel = std::max(boldest.firstLevel, weapon.firstLevel);
    boldest.damage = std::max(boldest.damage, weapon.damage);
    boldest.hits = std::min(boldest.hits, weapon.hits);
  }
  return boldest;
}();

/// Of any one boat weapon.
constexpr int kTopBoatLevel =
    kBoldestWeapon.firstLevel +
    boatPurchases(kBoldestWeapon.gold, kBoldestWeapon.stuff, kBoldestWeapon.growth);
/// The hardest hit of any boat weapon.
constexpr int kHardestBoatHit = damageAt(kBoldestWeapon, kTopBoatLevel) / kBoldestWeapon.hits;

}  // namespace isles::shell
