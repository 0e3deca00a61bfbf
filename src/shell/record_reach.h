#pragma once

// How far play can take the values of the record that grow. The load check holds each key to
// these, so that a damaged record can hold nothing that the game itself never writes, and each
// upgrade stops at them, so that a damaged record that passes cannot grow past them either. They
// are worked out from the upgrades' own tables and rules, and each key's reach is that of all the
// types or weapons that share it.

#include <algorithm>
#include <climits>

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

/// The weakest that a new game's vikings start, in each stat on its own.
constexpr HeroRecord kWeakestNewHero = [] {
  HeroRecord weakest{.aby_time = kNewHeroes[1].aby_time,
                     .attack = kNewHeroes[1].attack,
                     .hp = kNewHeroes[1].hp,
                     .abyPower = kNewHeroes[1].abyPower};
  for (const NewHero& type : kNewHeroes) {
    weakest.aby_time = std::max(weakest.aby_time, type.aby_time);
    weakest.attack = std::min(weakest.attack, type.attack);
    weakest.hp = std::min(weakest.hp, type.hp);
    weakest.abyPower = std::min(weakest.abyPower, type.abyPower);
  }
  return weakest;
}();

/// The strongest that each stat can grow: from the strongest start among the types, by the most
/// purchases of any. It also holds the highest levels, of each icon and of a type.
constexpr HeroRecord kStrongestHero = [] {
  HeroRecord strongest = kWeakestNewHero;
  for (const NewHero& type : kNewHeroes) {
    strongest.aby_time = std::min(strongest.aby_time, type.aby_time);
    strongest.attack = std::max(strongest.attack, type.attack);
    strongest.hp = std::max(strongest.hp, type.hp);
    strongest.abyPower = std::max(strongest.abyPower, type.abyPower);
  }
  for (int stat = 1; stat < kVikingItems; ++stat) {
    for (int bought = 0; bought < kMostStatPurchases; ++bought) {
      purchase(strongest, VikingItem{stat});
    }
  }
  return strongest;
}();

/// A price is stored one growth past the last that could be paid.
constexpr double kDearestStat = INT_MAX / kCheapestWeek * kVikingPriceGrowth;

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
