/*
 * Prices and sells what the upgrade screen offers, working directly on the player's record and
 * keeping no state of its own. An item's number picks its row: upgrades use it as it is, and rune
 * charges first subtract the number of upgrades. An offer is worked out afresh from the current
 * level, so the same function serves to show a price, to test it and to charge it. Buying doesn't
 * test whether the record can pay, so a caller that cares must do that first.
 */
#include "crew/boat_upgrades.h"

#include <algorithm>
#include <climits>

#include "crew/price.h"
#include "shell/record_reach.h"

namespace isles::crew {
namespace {

using shell::Record;
using shell::Resource;

constexpr OneBased<std::string_view, 4> kTitles{
    {"Greek Fire Power", "Archery Power", "Catapult Power", "Maximum Army Size"}};

struct ChargeRow {
  std::string_view description;
  int runes;
};

constexpr OneBased<ChargeRow, 5> kCharges{{{
    {"Magical fire. Deals +50% damage from Greek Fire", 300},
    {"Flaming arrows. Deals +50% damage from archers", 100},
    {"Heated stones. Deals +50% damage from catapult", 200},
    {"Potion of healing. Heals 50% of overall HP", 200},
    {"Potion of time. Instantly recharges all Vikings’ skills", 150},
}}};

int upgradeNumber(BoatItem item) {
  return static_cast<int>(item);
}

// The result indexes one-based tables, so only a rune charge may be passed. With four upgrades,
// `magicalFire` (5) becomes 1 and `timePotion` (9) becomes 5.
int chargeNumber(BoatItem item) {
  return static_cast<int>(item) - shell::kBoatUpgrades.size();
}

}  // namespace

std::string_view gotTitle(BoatItem item) {
  return isRuneCharge(item) ? kCharges[chargeNumber(item)].description
                            : kTitles[upgradeNumber(item)];
}

int levelOf(const Record& record, BoatItem item) {
  return isRuneCharge(item) ? record.runeAby[chargeNumber(item)]
                            : record.boatLevelOf[upgradeNumber(item)];
}

bool atMaximum(const Record& record, BoatItem item) {
  return item == BoatItem::crewSize && record.maxArmy >= shell::kDeckSlots;
}

BoatOffer boatOffer(const Record& record, BoatItem item) {
  const shell::BoatUpgrade& row = shell::kBoatUpgrades[upgradeNumber(item)];
  const bool crew = item == BoatItem::crewSize;
  // A weapon is priced by its own level in `boatAby`, not by the icon's level that levelOf()
  // gives. The crew size is priced by its icon's level, although the size itself is `maxArmy`.
  const int level = crew ? levelOf(record, item) : record.boatAby[row.boatAby].level;
  // Adding one to INT_MAX would overflow, so there the level stays put.
  const int nextLevel = level < INT_MAX ? level + 1 : level;
  const auto price = [&](int base) {
    return whole(shell::grownPrice(base, row.growth, level - row.firstLevel) *
                 record.bonus(shell::WeekCard::boatPrices));
  };
  return {.now = crew ? record.maxArmy : shell::damageAt(row, level),
          .next = crew ? record.maxArmy + 1 : shell::damageAt(row, nextLevel),
          .gold = price(row.gold),
          .stuff = price(row.stuff)};
}

bool checkPrice(const Record& record, const BoatOffer& offer) {
  return canPay(record, Resource::gold, offer.gold) && canPay(record, Resource::stuff, offer.stuff);
}

void buyUpgrade(Record& record, BoatItem item) {
  // Taken before anything changes: the prices depend on the level that is raised below, and a
  // later call would charge for the level after this one.
  const BoatOffer offer = boatOffer(record, item);
  if (item == BoatItem::crewSize) {
    record.maxArmy = std::min(offer.next, shell::kDeckSlots);  // The tutorial's purchase, too.
  } else {
    const shell::BoatUpgrade& weapon = shell::kBoatUpgrades[upgradeNumber(item)];
    ++record.boatAby[weapon.boatAby].level;
    // The offer counts a whole use of the weapon, but the record keeps the power of one hit: 60
    // damage from 3 hits is stored as 20.
    record.boatAby[weapon.boatAby].power = offer.next / weapon.hits;
  }
  // An icon's level stops with its weapon's, or with the largest deck, however a damaged record
  // set it.
  int& shown = record.boatLevelOf[upgradeNumber(item)];
  shown = std::min(shown + 1,
                   item == BoatItem::crewSize ? shell::kDeckSlots - 4 : shell::kTopBoatLevel);
  record.spend(Resource::gold, offer.gold);
  record.spend(Resource::stuff, offer.stuff);
}

int gotRunePrice(BoatItem item) {
  return kCharges[chargeNumber(item)].runes;
}

void buyCharge(Record& record, BoatItem item) {
  int& charges = record.runeAby[chargeNumber(item)];
  if (charges < INT_MAX) ++charges;
  record.spend(Resource::runes, gotRunePrice(item));
}

}  // namespace isles::crew
