#pragma once

// The record as it is stored: the key of each field, and the values that the game itself can give
// it. A damaged record may hold anything else, which the load refuses.

#include <string>
#include <string_view>
#include <utility>

#include "shell/record.h"
#include "shell/record_reach.h"
#include "shell/tuto_step.h"

namespace isles::shell::keys {

/// A tiny allowance for the rounding of sums of fractions.
constexpr double kRounding = 1e-9;

constexpr Range kCount{0};
constexpr Range kTaxKind{1, 3};
/// A week card's multiplier, or 1.
constexpr Range kCardFactor{loweredBy(kStrongestCard) - kRounding,
                            loweredBy(-kStrongestCard) + kRounding};
constexpr Range kBoatLevel{0, kTopBoatLevel};

/// The pattern with its "#" signs replaced by the numbers.
inline std::string key(std::string_view pattern, int first, int second = 0) {
  std::string text;
  int next = first;
  for (const char letter : pattern) {
    if (letter == '#') {
      text += std::to_string(std::exchange(next, second));
    } else {
      text += letter;
    }
  }
  return text;
}

// Each of these calls `field(key, member)`, or `field(key, member, range)`, for its share of the
// record, which is const when storing.

// Each stat of a viking type grows by one step with each purchase, from where the type starts.
void heroKeys(auto& hero, int type, auto& field) {
  field(key("viking#_gold", type), hero.gold);
  field(key("nOf_#", type), hero.nOf, kCount);
  forEachStat(
      [&](const auto& stat) { field(key(stat.key, type), hero.*stat.member, rangeOf(stat)); });
  field(key("hero_level_#", type), hero.level, kHeroLevels);
  for (int icon = 1; icon <= hero.icon_price.size(); ++icon) {
    field(key("hero_icon_#price_#", icon, type), hero.icon_price[icon], kStatPrices);
  }
  for (int icon = 1; icon <= hero.icon_level.size(); ++icon) {
    field(key("hero_icon_#level_#", icon, type), hero.icon_level[icon], iconLevels(icon));
  }
}

void regionKeys(auto& region, int number, auto& field) {
  field(key("region_#", number), region.open);
  field(key("region_taxType#", number), region.taxType, kTaxKind);
  field(key("region_nOf#", number), region.nOf, Range{0, kIslesPerRegion});
  field(key("region_tax#", number), region.tax);
  field(key("region_taxBonus#", number), region.taxBonus);
  field(key("region_taxCan#", number), region.taxCan);
  field(key("region_taxTime#", number), region.taxTime, kCount);
  field(key("region_time_#", number), region.time);
  field(key("region_riot_level_#", number), region.riot_level, Range{1});
  for (int slot = 1; slot <= kIslesPerRegion; ++slot) {
    auto& isle = region.isle[slot];
    field(key("isle#_#", number, slot), isle.captured);
    field(key("isle#_#_lev", number, slot), isle.lev, Range{1, kTopIsleLevel});
    field(key("isle#_#_sort", number, slot), isle.sort, kTaxKind);
    field(key("isle#_#_riot", number, slot), isle.riot);
  }
  for (int slot = 1; slot <= kPrizeSlots; ++slot) {
    field(key("prize_#_#", number, slot), region.prize[slot]);
  }
}

void familyKeys(std::string_view pattern, auto& family, auto& field, auto... range) {
  for (int number = 1; number <= family.size(); ++number) {
    field(key(pattern, number), family[number], range...);
  }
}

void crewKeys(auto& record, auto& field) {
  for (int type = 1; type <= kVikingTypes; ++type) heroKeys(record.hero[type], type, field);
  familyKeys("slot_viking_#", record.slot_viking, field, Range{0, kVikingTypes});
  field("army", record.army, Range{0, kDeckSlots});
  field("maxArmy", record.maxArmy, Range{5, kDeckSlots});
  field("horn", record.horn);
  field("dayAdd", record.dayAdd, Range{0, 1});
  field("dayAddN", record.dayAddN, Range{0, 99});
  field("freeRuns", record.freeRuns, kCount);
  for (int skill = 1; skill <= record.boatAby.size(); ++skill) {
    field(key("boatAby#", skill), record.boatAby[skill].level, kBoatLevel);
    field(key("boatAby#_power", skill), record.boatAby[skill].power, Range{0, kHardestBoatHit});
    // Nothing changes a reload of the boat's.
    const double reload = Record::newGame(0).boatAby[skill].time;
    field(key("boatAby#_time", skill), record.boatAby[skill].time, Range{reload, reload});
  }
  for (int icon = 1; icon <= record.boatLevelOf.size() - 1; ++icon) {
    field(key("boatLevelOf_#", icon), record.boatLevelOf[icon], kBoatLevel);
  }
  field("boatLevelOf_4", record.boatLevelOf[4], Range{1, kDeckSlots - 4});
  familyKeys("runeAby#", record.runeAby, field, kCount);
}

void tutorialKeys(auto& record, auto& field) {
  field("tuto1", record.tuto1, Range{1, 2});
  field("tuto2", record.tuto2, Range{1, 2});
  field("tuto3", record.tuto3, Range{tuto::kViewMap, tuto::kSecondPort});
  field("tuto4", record.tuto4, Range{1, 3});
  field("tutoEnd", record.tutoEnd, Range{1, 100});
  field("tutoRes", record.tutoRes, Range{1, 2});
  field("tutoAllEnded", record.tutoAllEnded, Range{1, 2});
}

void realmKeys(auto& record, auto& field) {
  field("day", record.day, Range{1, kWeekOver});
  field("dayGo", record.dayGo);
  field("dayType1", record.dayType1, Range{0, kWeekCardTypes});
  field("dayType2", record.dayType2, Range{0, kWeekCardTypes});
  // A percentage, stored negative for the bad card, or a sum of up to 100 + 59 for each island.
  field("dayN1", record.dayN1, Range{0, 100 + 59 * kIsles});
  field("dayN2", record.dayN2, Range{-10, 100 + 54 * kIsles});
  familyKeys("dayBonus#", record.dayBonus, field, kCardFactor);
  for (int number = 1; number <= kRegions; ++number) {
    regionKeys(record.region[number], number, field);
  }
  field("capturedIslands", record.capturedIslands, Range{0, kIsles});
  // Three battles of calm after each riot.
  field("riot_free", record.riot_free, Range{0, 3});
  field("addNextPieceOfMap", record.addNextPieceOfMap, Range{0, kRegions});
  field("pirateRegion", record.pirateRegion, Range{0, kRegions});
  field("pirateLevel", record.pirateLevel, Range{1, undeadPirates + 1});
  field("pirateTime", record.pirateTime);
}

void allKeys(auto& record, auto&& field) {
  field("game_ex", record.game_ex);
  familyKeys("res#", record.res, field, kCount);
  field("lastWon", record.lastWon);
  field("numberOfDeads", record.numberOfDeads, Range{1});
  // An interstitial comes every third battle.
  field("daysAds3", record.daysAds3, Range{0, 2});
  crewKeys(record, field);
  tutorialKeys(record, field);
  realmKeys(record, field);
}

}  // namespace isles::shell::keys
