#include "shell/record.h"

#include <algorithm>

#include "shell/record_reach.h"

namespace isles::shell {

Record Record::newGame(double startGameTime) {
  Record record;
  record.game_ex = true;
  for (int type = 1; type <= kVikingTypes; ++type) record.hero[type] = newHero(kNewHeroes[type]);
  for (int icon = 1; icon <= kBoatUpgrades.size(); ++icon) {
    const BoatUpgrade& row = kBoatUpgrades[icon];
    record.boatLevelOf[icon] = row.firstLevel;
    if (icon > kBoatWeapons) continue;
    record.boatAby[row.boatAby].level = row.firstLevel;
    record.boatAby[row.boatAby].power = damageAt(row, 1) / row.hits;
  }
  record.dayBonus.items.fill(1);
  for (int number = 1; number <= kRegions; ++number) {
    record.region[number].taxTime = 170 + 30 * number;
    record.region[number].time = startGameTime;
  }
  record.region[1].open = true;
  record.pirateTime = startGameTime;
  return record;
}

Record Record::load(engine::Store& store, double now) {
  // A clock set back by a little, as a device sets its own from the network, is not one that ran
  // ahead: a time that lies no further ahead of it than this is kept.
  constexpr double kClockSlack = 60'000;
  Record record;
  try {
    record = stored(store);
  } catch (const engine::Unreadable& error) {
    // A game started here could only be saved over the player's own, or beside it, unseen.
    throw engine::Unreadable(
        std::string("the saved game cannot be read, so it is left as it is and "
                    "the game starts once it can be: ") +
        error.what());
  }
  for (RegionRecord& state : record.region) {
    // A bad card puts the next tax off by a share of its time.
    const double putOff = (loweredBy(-kStrongestCard) - 1) * state.taxTime * 1000;
    if (state.time > now + putOff + kClockSlack) state.time = now;
  }
  if (record.pirateTime > now + kClockSlack) record.pirateTime = now;
  return record;
}

Record Record::stored(engine::Store& store) {
  const engine::Store::Values values = store.load(fromValues);
  return values.empty() ? Record() : fromValues(values);
}

void Record::earn(Resource kind, int gain) {
  res[static_cast<int>(kind)] = whole(1.0 * amount(kind) + gain);
}

void Record::spend(Resource kind, int price) {
  res[static_cast<int>(kind)] = std::max(0, whole(1.0 * amount(kind) - price));
}

}  // namespace isles::shell
