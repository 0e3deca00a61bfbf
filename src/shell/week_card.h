#pragma once

namespace isles::shell {

constexpr int kWeekCardTypes = 23;
/// A card changes its multiplier by 3 to 10 percent, one way or the other.
constexpr int kWeakestCard = 3;
constexpr int kStrongestCard = 10;

/// The multiplier of a card that lowers what it multiplies by `percent`, or raises it where
/// `percent` is negative.
constexpr double loweredBy(int percent) {
  return 1 - percent * 0.01;
}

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
