/*
 * Holds the rules for what a voyage yields and how the record changes by it. Awards are drawn from
 * a pool that depends on the tutorial, the platform, the island and the crew, and their amounts
 * are scaled from a score. payment() turns a take into what is really paid, and earn() books it.
 * The remaining functions record the outcome of a capture, a riot or a raid, and they change the
 * record directly.
 */
#include "battle/spoils.h"

#include <algorithm>

#include "units/info_location.h"

namespace isles::battle {
namespace {

constexpr int kLastIslandWithoutRunes = 15;
constexpr int kLargestCrewWithoutCage = 10;
constexpr std::array kGateIslands{8, 18, 28, 39, 48, 60, 69, 80};

constexpr OneBased<Take, units::kBosses> kBossLoot{{{
    {{18000, 2500, 5000, 200}},
    {{15000, 3000, 2500, 200}},
    {{20000, 4000, 4000, 200}},
    {{17000, 6000, 2000, 100}},
    {{18000, 3000, 3000, 150}},
    {{19000, 3000, 4000, 200}},
}}};

/// Lays sea chests in the open regions: the more free places, the more chests.
void addPrizes(Record& record, engine::Random& random) {
  // Pointers into the record itself, so that setting a drawn one lays the chest there.
  std::vector<bool*> places;
  for (shell::RegionRecord& region : record.region) {
    for (bool& prize : region.prize) {
      if (region.open && !prize) places.push_back(&prize);
    }
  }
  // 9 free places get one chest, 10 to 24 get two or more, and 25 upwards three or more, as the
  // draw adds to the base.
  int chests = places.size() < 10   ? 1
               : places.size() < 25 ? 2 + shell::rnd(random, 2)
                                    : 3 + shell::rnd(random, 6);
  // The second condition ends the loop when the places run out before the chests do.
  for (; chests > 0 && !places.empty(); --chests) *drawFrom(places, random) = true;
}

}  // namespace

std::vector<AwardKind> awardPool(const Record& record, int location, bool webVersion) {
  using enum AwardKind;
  // Two tutorial stages have fixed pools, which pass over all the conditions below.
  if (record.tuto4 == 1) return {goldChest, foodCrate};
  if (record.tuto4 == 2) return {foodCrate, hammerCrate};
  std::vector pool{goldChest, hammerCrate, foodCrate};
  if (!webVersion) pool.push_back(islandChest);
  // Island 15 still has no rune chests; island 16 is the first that can.
  if (!webVersion && location > kLastIslandWithoutRunes) pool.push_back(runeChest);
  if (record.army > kLargestCrewWithoutCage) pool.push_back(cage);
  return pool;
}

AwardKind drawAward(std::vector<AwardKind>& pool, engine::Random& random) {
  // The fallback for an empty pool, which also ends the redrawing below.
  if (pool.empty()) return AwardKind::goldChest;
  const AwardKind kind = drawFrom(pool, random);
  // A drawn rune chest has to pass a second draw; if it fails, another award is drawn from the
  // same pool.
  const bool tooLucky = kind == AwardKind::runeChest && shell::rnd(random, 100) > 30;
  return tooLucky ? drawAward(pool, random) : kind;
}

int awardAmount(Resource kind, int score, engine::Random& random) {
  // Runes have a floor: a score of 500 gives 10, then 7, which is raised to 10. They also skip the
  // random extra that the other kinds get.
  if (kind == Resource::runes) return std::max(10, whole(whole(0.02 * score) * 0.7));
  const double share = kind == Resource::gold ? 0.2 : kind == Resource::stuff ? 0.15 : 0.1;
  // Each step of the draw adds one percent: a score of 1000 gives a base of 200 gold, and a draw
  // of 5 makes it 210.
  return whole(whole(share * score) * (1 + shell::rnd(random, 15) * 0.01));
}

Take premiumChestLoot(int location, engine::Random& random) {
  Take loot;
  for (const Resource kind : kResources) {
    loot[kind] = whole(units::got_awards(location) * (0.12 + shell::rnd(random, 35) * 0.01));
  }
  // Runes are first drawn like the rest and then cut to 15 percent.
  loot[Resource::runes] = whole(loot[Resource::runes] * 0.15);
  return loot;
}

Take bossLoot(int bossType) {
  return kBossLoot[bossType];
}

Take payment(const Record& record, const Take& take) {
  using shell::WeekCard;
  const auto raised = [&](Resource kind, WeekCard card) {
    // Rounded after each factor. With a bonus of 1 and numberOfDeads at 1.2, a take of 100 pays
    // 120.
    return whole(whole(take[kind] * record.bonus(card)) * record.numberOfDeads);
  };
  // Runes are paid as taken, without card or defeat factor.
  return {{raised(Resource::gold, WeekCard::goldLoot), raised(Resource::stuff, WeekCard::stuffLoot),
           raised(Resource::food, WeekCard::foodLoot), take[Resource::runes]}};
}

void earn(Record& record, const Take& paid) {
  for (const Resource kind : kResources) record.earn(kind, paid[kind]);
}

bool captureIsland(Record& record, int location, double now, engine::Random& random) {
  // The tutorial may send the crew to an island that it holds already.
  if (record.isle(location).captured) return false;
  const int regionId = shell::regionOf(location);
  shell::RegionRecord& region = record.region[regionId];
  record.isle(location).captured = true;
  ++record.capturedIslands;
  ++region.nOf;
  region.taxCan = true;
  // Adds to the time already there, so several captures in one region pile up their delays.
  region.taxTime += shell::kTaxDelayPerCapture;
  // Runs before the next region is opened below, so that region gets no chests from this capture.
  addPrizes(record, random);

  // True is returned for a gate island alone, whose capture opens the following region.
  if (std::ranges::count(kGateIslands, location) == 0) return false;
  // The new map panel reads this to pick the picture it shows.
  record.addNextPieceOfMap = regionId + 1;
  record.region[regionId + 1].open = true;
  record.region[regionId + 1].time = now;
  return true;
}

void quellRiot(Record& record, int location) {
  record.region[shell::regionOf(location)].riot_level += 0.05;
  record.isle(location).riot = false;
  // Topped up when used up: 0 becomes 3, while 1 or more stays.
  if (record.riot_free <= 0) record.riot_free += 3;
}

Take repelPirates(Record& record, double now) {
  // The reward goes by the level just beaten, as the record is raised after the read: level 3 pays
  // 850 gold, 425 stuff, 425 food and 40 runes.
  const int level = record.pirateLevel++;
  record.pirateTime = now;
  record.pirateRegion = 0;
  const int gold = 250 + 200 * level;
  return {{gold, gold / 2, gold / 2, 10 + 10 * level}};
}

}  // namespace isles::battle
