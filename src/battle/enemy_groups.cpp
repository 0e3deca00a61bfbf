/*
 * Spends a budget on enemies and scales their stats to a level. islandGroups() shares an island's
 * budget equally among its battles, while raidGroup() derives one budget and level from the
 * pirates' level; both leave the buying to Recruiter, and makeEnemyData() turns each purchase into
 * an order.
 */
#include "battle/enemy_groups.h"

#include <algorithm>

#include "units/info_enemy.h"
#include "units/info_location.h"

namespace isles::battle {
namespace {

constexpr std::size_t kLargestGroup = 40;
constexpr int kLastEasyIsland = 2;
constexpr double kEasyBudget = 0.8;
// For each level.
constexpr double kHpGrowth = 1.05;
constexpr double kAttackGrowth = 1.045;

/// Spends budgets on three kinds in turn. The turn carries over from one group to the next.
class Recruiter {
 public:
  Recruiter(const std::array<int, 3>& kinds, int level, int firstSlot)
      : kinds_(kinds), level_(level), slot_(firstSlot) {}

  /// The first 30 % go to one kind alone, which gives each group a character.
  Group makeBattle(double budget) {
    // Buying ends when not even the cheapest kind can be paid for. Until then some kind is
    // affordable, so passing over the dearer ones cannot go on for ever.
    const int cheapest = std::min({price(0), price(1), price(2)});
    Group group;
    for (double left = budget; left >= cheapest && group.size() < kLargestGroup;) {
      const bool affordable = left >= price(slot_);
      if (affordable) {
        left -= price(slot_);
        group.push_back(makeEnemyData(kinds_.at(slot_), level_));
      }
      // With a budget of 100 and prices of 10, 20 and 15, the first kind is bought four times: the
      // third purchase leaves exactly 70, which is not yet below the limit. From 60 on, the turn
      // passes after every purchase, and also whenever the kind is too dear.
      if (!affordable || left < budget * 0.7) slot_ = (slot_ + 1) % kinds_.size();
    }
    return group;
  }

 private:
  int price(std::size_t slot) const { return units::infoEnemy(kinds_.at(slot)).price; }

  std::array<int, 3> kinds_;
  int level_;
  std::size_t slot_;
};

int grown(double value, double factor, int level) {
  // Level 1 leaves the value as it is. At level 3 it is multiplied twice, so 100 hp become 110.25
  // before whole() is applied.
  for (int reached = 1; reached < level; ++reached) value *= factor;
  return whole(value);
}

}  // namespace

units::EnemyOrder makeEnemyData(int kind, int level, double goldGrowth) {
  const units::InfoEnemy& info = units::infoEnemy(kind);
  return {.skin = info.skin,
          .hp = grown(info.hp, kHpGrowth, level),
          .attack = grown(info.attack, kAttackGrowth, level),
          .gold = grown(info.gold, goldGrowth, level),
          .weak = info.weakness};
}

int enemyBudget(const Record& record, const shell::Handover& voyage) {
  int budget = units::infoLocation(voyage.location).score;
  // The riot factor comes before the easing of the first islands: 1000 at a riot level of 1.5
  // gives 1500, and 1200 on an easy island.
  if (voyage.riotBattle) budget = whole(budget * record.region[voyage.locationRegion].riot_level);
  return voyage.location <= kLastEasyIsland ? whole(budget * kEasyBudget) : budget;
}

std::vector<Group> islandGroups(const Record& record, const shell::Handover& voyage,
                                engine::Random& random) {
  const units::InfoLocation& island = units::infoLocation(voyage.location);
  const double share = 1.0 * enemyBudget(record, voyage) / island.enemy_points;
  // One recruiter serves all the groups, so a group opens with the kind at which the last one
  // stopped. What a group leaves unspent is not passed on.
  Recruiter recruiter(island.enemy, island.enemy_level, shell::rnd(random, 3));
  std::vector<Group> groups(island.enemy_points);
  for (Group& group : groups) group = recruiter.makeBattle(share);
  return groups;
}

Group raidGroup(int pirateLevel, engine::Random& random) {
  auto pool = pirateLevel >= shell::undeadPirates ? std::vector{49, 50, 51}
                                                  : std::vector{43, 44, 45, 46, 47, 48};
  std::array<int, 3> kinds{};
  // drawFrom() takes the kind out of the pool, so the three differ. The smaller pool is used up
  // entirely, and only the order varies.
  for (int& kind : kinds) kind = drawFrom(pool, random);
  // Pirate level 3 gives enemies of level 7 and a budget of 2500. The kinds are already in random
  // order, so the first slot can be fixed at 0.
  return Recruiter(kinds, 1 + 3 * (pirateLevel - 1), 0).makeBattle(1000 + 500 * pirateLevel);
}

}  // namespace isles::battle
