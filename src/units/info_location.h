#pragma once

#include <array>
#include <string_view>

#include "shell/record.h"

namespace isles::units {

/// The balance values of one island. Nations: 1 jungle folk, 2 kobolds, 3 frost folk, 4 armoured
/// men, 5 the undead, 6 nagas.
struct InfoLocation {
  std::string_view name;
  int points;                ///< Way points of the voyage: battles and chests.
  int enemy_points;          ///< Battles.
  std::array<int, 3> enemy;  ///< The kinds that defend it.
  int score;                 ///< Enemy budget of the whole voyage.
  int enemy_level;
  int nation;
};

/// An id that is no island's, such as the pirate ship's, has the name "1" and 1 for every value.
const InfoLocation& infoLocation(int location);
/// The food that the voyage costs this week.
int got_price(int location, const shell::Record& record);
/// What the voyage's chests are worth together.
int got_awards(int location);

}  // namespace isles::units
