/*
 * Makes the records that a random game can start from. Two of the builders choose which islands to
 * spare and replay the captures on a record from just after the tutorial; the crew is bought last,
 * once the captures are counted. The third takes a finished record and pushes single values to
 * their limits. Every choice is drawn from the caller's dice, so adding or moving a draw changes
 * the game that a seed gives.
 */
#include "journeys/random_play/saved_games.h"

#include <climits>
#include <set>
#include <stdexcept>
#include <utility>

#include "battle/spoils.h"
#include "crew/boat_upgrades.h"
#include "crew/viking_upgrades.h"
#include "realm/week.h"
#include "support/player.h"

namespace isles::test {
namespace {

using shell::Record;

constexpr std::array kBossIslands{37, 49, 59, 68, 77, 89};

void equip(Record& record, int strength, Dice& dice) {
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    for (int stat = 1; stat < crew::kVikingItems; ++stat) {
      const crew::VikingItem item{stat};
      // As far as the game sells: not once the price is more than anyone can own.
      for (int left = dice.between(0, strength);
           left > 0 && crew::statOffer(record, type, item).gold < INT_MAX; --left) {
        crew::buyStat(record, type, item);
      }
    }
    record.hero[type].gold = dice.oneIn(3);
    record.hero[type].nOf = dice.pick(std::array{0, 2, 10, 98});
  }
  for (int number = 1; number <= crew::kBoatItems; ++number) {
    const crew::BoatItem item{number};
    const int most = item == crew::BoatItem::crewSize ? strength : strength / 10;
    // Strength 40 buys 13 to 40 levels of crew size but only 1 to 4 of anything else; below 10 the
    // others get none.
    for (int left = dice.between(most / 3, most); left > 0 && !atMaximum(record, item); --left) {
      (isRuneCharge(item) ? crew::buyCharge : crew::buyUpgrade)(record, item);
    }
  }
  // After the purchases, which take whatever there is.
  for (int& amount : record.res) amount = dice.pick(std::array{0, 500, 20'000, 5'000'000});
  // Comes after the draw above, which would overwrite it: even a draw of 0 leaves 40 islands with
  // 2400 food.
  record.earn(shell::Resource::food, 60 * record.capturedIslands);
}

/// The islands up to `frontier` are taken, but for those that are spared.
Record conquest(int frontier, const std::set<int>& spared, Dice& dice) {
  Record record = afterTutorial();
  for (int location = 1; location <= frontier; ++location) {
    if (spared.contains(location)) continue;
    battle::captureIsland(record, location, record.pirateTime, dice.random());
    record.isle(location).lev = dice.between(1, shell::kTopIsleLevel);
    record.isle(location).riot = shell::locBosses(location) == 0 && dice.oneIn(25);
  }
  record.addNextPieceOfMap = 0;
  record.pirateLevel = dice.between(1, shell::undeadPirates);
  record.pirateRegion = dice.between(1, shell::regionOf(frontier));
  realm::addNewDayInfo(record, dice.random());
  record.day = dice.between(1, shell::kWeekOver - 1);
  equip(record, dice.between(frontier / 2, 2 * frontier), dice);
  return record;
}

}  // namespace

Record middleGame(Dice& dice) {
  // The last digit is 6 to 9, so 3 and 7 give 37, which is itself spared: islands 1 to 36 are
  // taken.
  const int frontier = 10 * dice.between(0, 7) + dice.between(6, 9);
  return conquest(frontier, {kBossIslands.begin(), kBossIslands.end()}, dice);
}

Record lateGame(Dice& dice) {
  const int boss = dice.pick(kBossIslands);
  // A set drops duplicates, so naming the boss twice spares one island.
  return conquest(shell::kIsles, {boss, dice.oneIn(2) ? boss : dice.between(81, 90)}, dice);
}

Record atTheEdges(const Record& record, Dice& dice) {
  engine::Store::Values values = record.toValues();
  const int odds = dice.pick(std::array{2, 8, 50});
  for (const auto& [key, reach] : Record::reach()) {
    // The steps of the tutorial are a chain, not quantities with ends.
    if (key.starts_with("tuto") || !dice.oneIn(odds)) continue;
    // Accepted changes stay, so each later key is tried against the edges already set.
    const double kept = std::exchange(values.at(key), dice.oneIn(2) ? reach.least : reach.most);
    try {
      Record::fromValues(values);
    } catch (const std::runtime_error&) {
      values.at(key) = kept;  // It disagrees with another key.
    }
  }
  return Record::fromValues(values);
}

}  // namespace isles::test
