#pragma once

#include <string_view>

#include "shell/record.h"

namespace isles::crew {

/// What the boat upgrade screen sells: four upgrades for gold and stuff, then five rune charges.
enum class BoatItem {
  greekFire = 1,
  archery,
  catapult,
  crewSize,
  magicalFire,
  flamingArrows,
  heatedStones,
  healingPotion,
  timePotion,
};
constexpr int kBoatItems = 9;

constexpr bool isRuneCharge(BoatItem item) {
  return item > BoatItem::crewSize;
}

/// An upgrade's title, or a charge's description.
std::string_view gotTitle(BoatItem item);
/// An upgrade's level, or the charges owned.
int levelOf(const shell::Record& record, BoatItem item);
/// Only the crew size has a maximum.
bool atMaximum(const shell::Record& record, BoatItem item);

struct BoatOffer {
  int now = 0;  ///< The damage of a whole use of the weapon, or the crew's size.
  int next = 0;
  int gold = 0;
  int stuff = 0;
};

/// The next level of an upgrade, at this week's prices.
BoatOffer boatOffer(const shell::Record& record, BoatItem item);
bool checkPrice(const shell::Record& record, const BoatOffer& offer);
/// Doesn't test the price: it takes what there is.
void buyUpgrade(shell::Record& record, BoatItem item);

int gotRunePrice(BoatItem item);
void buyCharge(shell::Record& record, BoatItem item);

}  // namespace isles::crew
