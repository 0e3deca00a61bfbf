#include "shell/record.h"

#include <algorithm>

#include "shell/record_reach.h"

namespace isles::shell {
namespace {

struct HeroRow {
  int aby_time;
  int attack;
  int hp;
  double abyPower;
  OneBased<double, 6> icon_price;
};

constexpr OneBased<HeroRow, kVikingTypes> kNewHeroes{{{
    {1800, 10, 50, 1.5, {{10, 12, 10, 20, 15, 15}}},
    {1500, 8, 42, 1.2, {{8, 11, 12, 18, 15, 15}}},
    {1900, 7, 53, 1.6, {{7, 13, 9, 12, 15, 15}}},
    {2000, 12, 42, 1.8, {{12, 10, 8, 22, 15, 15}}},
    {1400, 10, 52, 1.4, {{10, 13, 13, 19, 15, 15}}},
    {1900, 14, 45, 1.6, {{14, 12, 9, 22, 15, 15}}},
}}};

}  // namespace

Record Record::newGame(double startGameTime) {
  Record record;
  record.game_ex = true;
  for (int type = 1; type <= kVikingTypes; ++type) {
    const HeroRow& row = kNewHeroes[type];
    record.hero[type] = {.aby_time = row.aby_time,
                         .attack = row.attack,
                         .hp = row.hp,
                         .abyPower = row.abyPower,
                         .icon_price = row.icon_price};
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
    if (state.time > now + kStrongestCard * state.taxTime * 1000) state.time = now;
  }
  record.pirateTime = std::min(record.pirateTime, now);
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
