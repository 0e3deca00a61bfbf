#pragma once

namespace isles::shell {

constexpr int kWeekCardTypes = 23;

/// The types of week card that set a multiplier, named for what it multiplies. The three types
/// after them give or take gold, stuff and food instead.
enum class WeekCard {
  stuffIncome = 1,
  foodIncome,
  goldIncome,
  boatPrices,
  vikingPrices,
  allIncome,
  recruits,
  vikingAttack,
  criticalHits,
  vikingReload,
  boatReload,
  goldLoot,
  taxInterval,
  enemyAttack,
  pirateAttack,
  islePrices,
  seaChests,
  foodLoot,
  stuffLoot,
  departurePrice,
};

}  // namespace isles::shell
