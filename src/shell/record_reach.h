#pragma once

// How far play can take the values of the record that grow. The load check holds each key to
// these, so that a damaged record can hold nothing that the game itself never writes.

#include <climits>

namespace isles::shell {

/// A week card changes its multiplier by 3 to 10 percent either way.
constexpr double kStrongestCard = 0.1;
/// Each purchase of a viking's stat raises its price by this factor.
constexpr double kVikingPriceGrowth = 1.14;
constexpr double kBoatPriceGrowth = 1.6;
constexpr double kBoatDamageGrowth = 1.46;

/// Purchases at a price that starts at `price` and grows by `growth` each time, until even the
/// cheapest week makes it more than the largest purse, which cannot pay. Boat prices lose their
/// fraction at each step.
constexpr int purchasesWithin(double price, double growth, bool cutFraction) {
  int purchases = 0;
  for (; price * (1 - kStrongestCard) < INT_MAX; ++purchases) {
    price *= growth;
    if (cutFraction) price = static_cast<double>(static_cast<long long>(price));
  }
  return purchases;
}

/// Of any one stat of any viking type: the cheapest starts at 7 gold.
constexpr int kMostStatPurchases = purchasesWithin(7, kVikingPriceGrowth, false);
/// A price is stored one growth past the last that could be paid.
constexpr double kDearestStat = INT_MAX / (1 - kStrongestCard) * kVikingPriceGrowth;
/// A tiny allowance for the rounding of sums of fractions.
constexpr double kRounding = 1e-9;

/// A stat at the end of its purchases, from the highest that a viking type starts with (the lowest
/// for a reload, which gets shorter), and the level that its icon shows then.
struct StatReach {
  int topIconLevel = 1 + kMostStatPurchases;
  int topVikingLevel = 1 + 6 * kMostStatPurchases;
  int topAttack = 14 + kMostStatPurchases;
  int topHealth = 53 + 2 * kMostStatPurchases;
  int quickestReload = 1400 - 10 * kMostStatPurchases;
  double topSkillPower = 1.8 + 0.02 * kMostStatPurchases + kRounding;
  double topWeakness = 1.2 + 0.01 * kMostStatPurchases + kRounding;
  int topPassive = 2 + kMostStatPurchases;
};
constexpr StatReach kStatReach;
/// Of any one boat weapon: the cheapest starts at 200 gold, and archery is owned from the start.
constexpr int kTopBoatLevel = 1 + purchasesWithin(200, kBoatPriceGrowth, true);

constexpr double grownDamage(double damage, int level) {
  for (int reached = 1; reached < level; ++reached) damage *= kBoatDamageGrowth;
  return damage;
}
/// The hardest hit of any boat weapon: Greek fire's 150 at level 1, shared by at least 8 hits.
constexpr int kHardestBoatHit = static_cast<int>(grownDamage(150, kTopBoatLevel)) / 8;

}  // namespace isles::shell
