/*
 * Decides where islands revolt and where the pirate ship lies, and writes both into the record.
 * All chance comes from the generator passed in.
 */
#include "realm/threats.h"

#include "shell/rnd.h"

namespace isles::realm {
namespace {

constexpr int kCalmCaptures = 7;  ///< A region with no more than these never riots.
constexpr int kRiotPercent = 7;
constexpr double kPiratesAwaySeconds = 280;

int pickOne(const std::vector<int>& choices, engine::Random& random) {
  // The list must not be empty. rollRiots tests for that first, and relocatePirates starts its
  // list with region 1.
  return choices.at(shell::rnd(random, static_cast<double>(choices.size())));
}

std::vector<int> islesThatMayRiot(const shell::Record& record, int region) {
  std::vector<int> locations;
  for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
    const int location = shell::locationOf(region, slot);
    const shell::IsleRecord& isle = record.isle(location);
    // An island qualifies if it is captured, is not already in revolt and has no bosses.
    if (isle.captured && !isle.riot && shell::locBosses(location) == 0) {
      locations.push_back(location);
    }
  }
  return locations;
}

}  // namespace

std::vector<int> rollRiots(shell::Record& record, engine::Random& random) {
  if (record.day >= shell::kWeekOver || !record.dayGo || record.riot_free > 0 ||
      !record.tutorialOver()) {
    return {};
  }
  std::vector<int> revolts;
  for (int region = 1; region <= shell::kRegions; ++region) {
    // Seven captures still keep a region calm; the eighth puts it at risk.
    if (record.region[region].nOf <= kCalmCaptures) continue;
    // The roll runs from 0 to 99, and 93 to 99 go on to a riot: seven chances in a hundred.
    if (shell::rnd(random, 100) < 100 - kRiotPercent) continue;
    const std::vector<int> candidates = islesThatMayRiot(record, region);
    if (candidates.empty()) continue;
    revolts.push_back(pickOne(candidates, random));
    record.isle(revolts.back()).riot = true;
  }
  return revolts;
}

void relocatePirates(shell::Record& record, engine::Random& random, double now, bool newWeek) {
  // Region 0 means that the ship is away. A ship that lies somewhere stays there until a new week.
  if (record.pirateRegion != 0 && !newWeek) return;
  // The times are in milliseconds, hence the division. Exactly 280 seconds is still too soon.
  if ((now - record.pirateTime) / 1000 <= kPiratesAwaySeconds) return;
  // Region 1 takes part whatever its open flag says, which also keeps the list from being empty.
  std::vector<int> open{1};
  for (int region = 2; region <= shell::kRegions; ++region) {
    if (record.region[region].open) open.push_back(region);
  }
  record.pirateRegion = pickOne(open, random);
}

bool piratesLieIn(const shell::Record& record, int region) {
  return record.pirateRegion == region && record.pirateLevel <= shell::undeadPirates;
}

}  // namespace isles::realm
