/*
 * Settles a voyage in one of three shapes. A raid gets a single group and no way, a boss island
 * gets two empty stops before the boss, and an ordinary island gets a shuffled row of battles and
 * awards. Stops are first put in order and then given distances.
 */
#include "battle/plan.h"

#include "units/info_location.h"

namespace isles::battle {
namespace {

constexpr int kPirateNation = 7;
constexpr int kPointSpacing = 1500;
constexpr int kHomeStretch = 1000;

/// A battle first and last, and the rest mixed between them.
std::vector<Stop> mixStops(int battles, int awards, engine::Random& random) {
  std::vector<Stop> stops{Stop::battle};
  // The first and last battles are set apart: 4 battles and 2 awards leave 2 and 2 to mix, six
  // stops in all.
  for (int between = battles - 2; between + awards > 0;) {
    // Once one kind runs out, the other fills the remaining places whatever the draw says.
    const bool award = (shell::rnd(random, 100) > 50 && awards > 0) || between == 0;
    stops.push_back(award ? Stop::award : Stop::battle);
    --(award ? awards : between);
  }
  stops.push_back(Stop::battle);
  return stops;
}

std::vector<WayPoint> set_way_points(const std::vector<Stop>& stops) {
  std::vector<WayPoint> way;
  way.reserve(stops.size() + 1);
  int distance = 0;
  // The distance is raised before it is stored, so three stops lie at 1500, 3000 and 4500, and the
  // finish at 5500.
  for (const Stop stop : stops) way.push_back({stop, distance += kPointSpacing});
  way.push_back({Stop::finish, distance + kHomeStretch});
  return way;
}

}  // namespace

Plan planVoyage(const Record& record, const shell::Handover& voyage, engine::Random& random) {
  // In a raid `location` still names the last island chosen, so nothing may be read from it.
  if (voyage.pirateBattle) {
    return {.nation = kPirateNation, .groups = {raidGroup(record.pirateLevel, random)}};
  }
  const units::InfoLocation& island = units::infoLocation(voyage.location);
  Plan plan{.bossType = shell::locBosses(voyage.location), .nation = island.nation};
  if (plan.bossType != 0) {
    plan.way = set_way_points({Stop::empty, Stop::empty, Stop::boss});
    return plan;
  }
  const int awards = island.points - island.enemy_points;
  plan.groups = islandGroups(record, voyage, random);
  plan.awards_score = units::got_awards(voyage.location) / awards;
  plan.way = set_way_points(mixStops(island.enemy_points, awards, random));
  return plan;
}

}  // namespace isles::battle
