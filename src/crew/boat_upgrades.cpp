#include "crew/boat_upgrades.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "crew/price.h"
#include "shell/record_reach.h"

namespace isles::crew {
namespace {

using shell::Record;
using shell::Resource;

struct UpgradeRow {
  std::string_view title;
  int gold;
  int stuff;
  double growth;   ///< Of both prices, with each purchase.
  int firstLevel;  ///< That of a new game.
  // Weapons only.
  int boatAby = 0;
  int damage = 0;  ///< Of a whole use at level 1,
  int hits = 0;    ///< shared among so many hits.
};

constexpr OneBased<UpgradeRow, 4> kUpgrades{{{
    {"Greek Fire Power", 300, 150, shell::kBoatPriceGrowth, 0, 3, 150, 15},
    {"Archery Power", 240, 100, shell::kBoatPriceGrowth, 1, 1, 70, 20},
    {"Catapult Power", 200, 120, shell::kBoatPriceGrowth, 0, 2, 100, 8},
    {"Maximum Army Size", 80, 40, 1.19, 1},
}}};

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

constexpr double kDamageGrowth = shell::kBoatDamageGrowth;

int upgradeNumber(BoatItem item) {
  return static_cast<int>(item);
}

int chargeNumber(BoatItem item) {
  return static_cast<int>(item) - kUpgrades.size();
}

// Both growths stop once they reach infinity, where they would stay: a damaged record may hold a
// level of billions, which the game itself never reaches.

int damageAt(const UpgradeRow& weapon, int level) {
  double damage = weapon.damage;
  for (int reached = 1; reached < level && std::isfinite(damage); ++reached) {
    damage *= kDamageGrowth;
  }
  return whole(damage);
}

/// The fraction is cut off after every purchase, not once at the end.
double grown(double price, double growth, int purchases) {
  for (int purchase = 0; purchase < purchases && std::isfinite(price); ++purchase) {
    price = std::trunc(price * growth);
  }
  return price;
}

}  // namespace

std::string_view gotTitle(BoatItem item) {
  return isRuneCharge(item) ? kCharges[chargeNumber(item)].description
                            : kUpgrades[upgradeNumber(item)].title;
}

int levelOf(const Record& record, BoatItem item) {
  return isRuneCharge(item) ? record.runeAby[chargeNumber(item)]
                            : record.boatLevelOf[upgradeNumber(item)];
}

bool atMaximum(const Record& record, BoatItem item) {
  return item == BoatItem::crewSize && record.maxArmy >= shell::kDeckSlots;
}

BoatOffer boatOffer(const Record& record, BoatItem item) {
  const UpgradeRow& row = kUpgrades[upgradeNumber(item)];
  const bool crew = item == BoatItem::crewSize;
  const int level = crew ? levelOf(record, item) : record.boatAby[row.boatAby].level;
  const int nextLevel = level < INT_MAX ? level + 1 : level;
  const auto price = [&](int base) {
    return whole(grown(base, row.growth, level - row.firstLevel) *
                 record.bonus(shell::WeekCard::boatPrices));
  };
  return {.now = crew ? record.maxArmy : damageAt(row, level),
          .next = crew ? record.maxArmy + 1 : damageAt(row, nextLevel),
          .gold = price(row.gold),
          .stuff = price(row.stuff)};
}

bool checkPrice(const Record& record, const BoatOffer& offer) {
  return canPay(record, Resource::gold, offer.gold) && canPay(record, Resource::stuff, offer.stuff);
}

void buyUpgrade(Record& record, BoatItem item) {
  const BoatOffer offer = boatOffer(record, item);
  if (item == BoatItem::crewSize) {
    record.maxArmy = std::min(offer.next, shell::kDeckSlots);  // The tutorial's purchase, too.
  } else {
    const UpgradeRow& weapon = kUpgrades[upgradeNumber(item)];
    ++record.boatAby[weapon.boatAby].level;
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
