#pragma once

#include <vector>

#include "battle/enemy_groups.h"

namespace isles::battle {

enum class Stop { battle, award, finish, boss, empty };

struct WayPoint {
  Stop kind;
  int distance;
};

/// All that is settled about a voyage before the crew lands.
struct Plan {
  int bossType = 0;           ///< 1..6, or 0 for none.
  int nation = 0;             ///< Of the defenders; their emblem, and on an island its landscape.
  std::vector<WayPoint> way;  ///< Ends with the finish. A raid has none.
  std::vector<Group> groups;  ///< One for each battle.
  int awards_score = 0;       ///< What each award is worth.

  int length_level() const { return way.back().distance; }
};

Plan planVoyage(const Record& record, const shell::Handover& voyage, engine::Random& random);

}  // namespace isles::battle
