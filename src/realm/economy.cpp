/*
 * Does the sums of the home economy: what islands pay, what levels cost and what a sea chest
 * holds. The functions work on the record passed in, with the week cards' bonuses as factors. A
 * region's time is in milliseconds, its taxTime in seconds. toUpdate() has to be asked before
 * levelUp(), and both take their figures from levelPrice().
 */
#include "realm/economy.h"

#include "shell/rnd.h"

namespace isles::realm {
namespace {

using shell::WeekCard;

/// By level. An island pays half as much in stuff or food.
constexpr OneBased<int, shell::kTopIsleLevel> kGoldIncome{{10, 20, 40, 70, 100}};

/// By the level that is left behind.
constexpr OneBased<IslePrice, shell::kTopIsleLevel - 1> kLevelPrices{
    {{{80, 70}, {200, 100}, {500, 400}, {1000, 800}}}};

constexpr ByKind<WeekCard> kIncomeCards{
    {{WeekCard::goldIncome, WeekCard::stuffIncome, WeekCard::foodIncome}}};

}  // namespace

Resource nextKind(Resource kind) {
  return kind == Resource::food ? Resource::gold
                                : static_cast<Resource>(static_cast<int>(kind) + 1);
}

void topUp(shell::Record& record, Resource kind, int least) {
  if (record.amount(kind) < least) record.earn(kind, least - record.amount(kind));
}

Income incomeOf(const shell::Record& record, int region) {
  Income income;
  for (const shell::IsleRecord& isle : record.region[region].isle) {
    if (!isle.captured || isle.riot) continue;
    income[isle.sort] += kGoldIncome[isle.lev] / (isle.sort == Resource::gold ? 1 : 2);
  }
  for (const Resource kind : kTaxKinds) {
    // Rounding waits for the sum over the region's islands, so it happens once for each kind and
    // not once an island.
    income[kind] =
        whole(income[kind] * record.bonus(kIncomeCards[kind]) * record.bonus(WeekCard::allIncome));
  }
  return income;
}

int secondsToTax(const shell::RegionRecord& region, double now) {
  // With taxTime 60 and 12,900 ms gone, 12 whole seconds count and 48 remain.
  const double elapsed = std::trunc((now - region.time) / 1000);
  return whole(region.taxTime - elapsed);
}

Income collectTax(shell::Record& record, int region, double now) {
  shell::RegionRecord& state = record.region[region];
  state.tax = false;
  // The bonus works by backdating the start: with a taxTime of 100 and a bonus of 0.75 it lies 25
  // seconds back, which leaves 75.
  state.time = now - state.taxTime * 1000.0 * (1 - record.bonus(WeekCard::taxInterval));
  return incomeOf(record, region);
}

IslePrice levelPrice(const shell::Record& record, int location) {
  const IslePrice& base = kLevelPrices[record.isle(location).lev];
  const double factor = record.bonus(WeekCard::islePrices);
  return {whole(base.food * factor), whole(base.stuff * factor)};
}

bool toUpdate(const shell::Record& record, int location) {
  const shell::IsleRecord& isle = record.isle(location);
  // The top level has no row in kLevelPrices, so it must be ruled out before levelPrice() is
  // called.
  if (isle.riot || isle.lev == shell::kTopIsleLevel) return false;
  const IslePrice price = levelPrice(record, location);
  return record.amount(Resource::food) >= price.food &&
         record.amount(Resource::stuff) >= price.stuff;
}

void levelUp(shell::Record& record, int location) {
  // Taken before the level rises, because the price is looked up by the level left behind.
  const IslePrice price = levelPrice(record, location);
  record.spend(Resource::food, price.food);
  record.spend(Resource::stuff, price.stuff);
  ++record.isle(location).lev;
}

Find openSeaChest(shell::Record& record, int region, int slot, engine::Random& random) {
  record.region[region].prize[slot] = false;
  const Resource kind = kTaxKinds.at(shell::rnd(random, kTaxKinds.size()));
  const int base = whole((20 + 20 * region) * record.bonus(WeekCard::seaChests));
  // In region 2 with a bonus of 1 the base is 60, and a draw of 5 makes it 63.
  const int amount = whole(base * (1 + shell::rnd(random, 15) * 0.01));
  record.earn(kind, amount);
  return {kind, amount};
}

}  // namespace isles::realm
