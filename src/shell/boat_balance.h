#pragma once

// What the boat upgrade screen sells for gold and stuff, and how its prices and the weapons'
// damage grow. The screen buys by these, and the load check works out from them how far play can
// go.

#include <limits>

#include "shell/record.h"

namespace isles::shell {

/// The boat's three weapons and the size of its crew, in the order of their icons.
struct BoatUpgrade {
  int gold;  ///< Prices of the first purchase.
  int stuff;
  double growth;   ///< Of both prices, with each purchase.
  int firstLevel;  ///< That of a new game.
  // Weapons only.
  int boatAby = 0;  ///< The weapon's place in `Record::boatAby`.
  int damage = 0;   ///< Of a whole use at level 1,
  int hits = 0;     ///< shared among so many hits.
};

constexpr OneBased<BoatUpgrade, 4> kBoatUpgrades{{{
    {300, 150, 1.6, 0, 3, 150, 15},  // Greek fire
    {240, 100, 1.6, 1, 1, 70, 20},   // archery
    {200, 120, 1.6, 0, 2, 100, 8},   // the catapult
    {80, 40, 1.19, 1},               // the crew's size
}}};
constexpr int kBoatWeapons = 3;

/// Each level of a weapon past the first multiplies the damage of a whole use by this.
constexpr double kBoatDamageGrowth = 1.46;

// Both growths stop once they reach infinity, where they would stay: a damaged record may hold a
// level of billions, which the game itself never reaches.

constexpr bool isFinite(double value) {
  return value <= std::numeric_limits<double>::max();
}

/// Whole numbers beyond 2^53 have no fraction to lose.
constexpr double withoutFraction(double value) {
  return value < 0x1p53 ? static_cast<double>(static_cast<long long>(value)) : value;
}

/// A price after so many purchases. The fraction is cut off after every one, not once at the end.
constexpr double grownPrice(double price, double growth, int purchases) {
  for (int purchase = 0; purchase < purchases && isFinite(price); ++purchase) {
    price = withoutFraction(price * growth);
  }
  return price;
}

/// The damage of a whole use of a weapon at a level; levels 0 and 1 both give the first.
constexpr int damageAt(const BoatUpgrade& weapon, int level) {
  double damage = weapon.damage;
  for (int reached = 1; reached < level && isFinite(damage); ++reached) {
    damage *= kBoatDamageGrowth;
  }
  return whole(damage);
}

}  // namespace isles::shell
