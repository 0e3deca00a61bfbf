#pragma once

#include <vector>

#include "battle/basics.h"

namespace isles::battle {

/// The enemies of one fight, in the order in which they were bought.
using Group = std::vector<units::EnemyOrder>;

constexpr double kGoldGrowth = 1.09;

/// An enemy kind with its stats grown to a level.
units::EnemyOrder makeEnemyData(int kind, int level, double goldGrowth = kGoldGrowth);

/// What an island spends on all its defenders.
int enemyBudget(const Record& record, const shell::Handover& voyage);
/// One group for each battle of an island that has no boss.
std::vector<Group> islandGroups(const Record& record, const shell::Handover& voyage,
                                engine::Random& random);
Group raidGroup(int pirateLevel, engine::Random& random);

}  // namespace isles::battle
