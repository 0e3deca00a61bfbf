/*
 * Answers the horn: works out how many vikings come, picks three types, and spreads the number
 * among them at random. The recruits go straight into the record's pools, and the returned list
 * only tells who came. A tutorial call skips the draw and grants a fixed list instead.
 */
#include "crew/recruits.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "crew/roster.h"
#include "shell/rnd.h"
#include "units/viking.h"

namespace isles::crew {
namespace {

using shell::Record;

constexpr int kTypesCalled = 3;

/// The fuller the pools, the fewer come; but always enough to fill the deck.
int numberCalled(const Record& record) {
  const int waiting = vikingsInPools(record);
  double number = record.maxArmy;
  // With a `maxArmy` of 10 after a battle, 10 or fewer waiting bring 10, 11 to 20 bring 3, and
  // more bring 1, before the extras and the week's bonus.
  if (record.horn && waiting > record.maxArmy) number = waiting > 2 * record.maxArmy ? 1 : 3;
  if (record.dayAdd == 1) number += record.dayAddN;
  return std::max(
      {whole(number * record.bonus(shell::WeekCard::recruits)), 1, record.maxArmy - waiting});
}

std::vector<int> allTypes() {
  std::vector<int> types(shell::kVikingTypes);
  std::iota(types.begin(), types.end(), 1);
  return types;
}

int takeOne(std::vector<int>& types, engine::Random& random) {
  const int type = types[shell::rnd(random, static_cast<int>(types.size()))];
  std::erase(types, type);
  return type;
}

/// Types that have run out are sure to be called, unless there are too many of them.
std::vector<Recruits> chooseTypes(const Record& record, engine::Random& random) {
  std::vector<Recruits> chosen;
  std::vector<int> others = allTypes();
  if (std::ranges::count(record.hero, 0, &shell::HeroRecord::nOf) <= kTypesCalled) {
    // Goes through all the types in random order and keeps those with empty pools. With two empty,
    // both are called and the third is drawn from the other four. Taking each out of `others`
    // prevents a type from being called twice.
    for (std::vector<int> unseen = allTypes(); !unseen.empty();) {
      const int type = takeOne(unseen, random);
      if (record.hero[type].nOf > 0) continue;
      chosen.push_back({type});
      std::erase(others, type);
    }
  }
  while (chosen.size() < kTypesCalled) chosen.push_back({takeOne(others, random)});
  return chosen;
}

std::vector<Recruits> drawRecruits(Record& record, int number, engine::Random& random) {
  std::vector<Recruits> called = chooseTypes(record, random);
  const auto hasRoom = [&](const Recruits& one) { return record.hero[one.type].nOf < kFullPool; };
  // A full type is drawn again rather than counted, so the loop must stop once all three are full;
  // whoever is left over doesn't come.
  while (number > 0 && std::ranges::any_of(called, hasRoom)) {
    Recruits& drawn = called[shell::rnd(random, kTypesCalled)];
    if (!hasRoom(drawn)) continue;
    ++record.hero[drawn.type].nOf;
    ++drawn.count;
    --number;
  }
  // Only now, because the draw above needs all three entries to be there.
  std::erase_if(called, [](const Recruits& one) { return one.count == 0; });
  return called;
}

std::vector<Recruits> grant(Record& record, std::vector<Recruits> fixed) {
  for (const Recruits& one : fixed) {
    int& pool = record.hero[one.type].nOf;
    // Added as a double, since the sum of two ints could overflow.
    pool = whole(pool + 1.0 * one.count);
  }
  return fixed;
}

}  // namespace

bool recruitsDue(const Record& record) {
  return record.horn || vikingsInPools(record) < record.maxArmy - record.army || record.dayAdd == 1;
}

std::vector<Recruits> callRecruits(Record& record, engine::Random& random) {
  // Must be read before the next two lines, which clear the horn and the day's extra that it
  // depends on.
  const int number = numberCalled(record);
  record.horn = false;
  record.dayAdd = 0;
  // The first grant returns before `tuto2` is touched, so the second is still there for the next
  // call.
  if (std::exchange(record.tuto1, 2) == 1)
    return grant(record, {{units::kArcher, 3}, {units::kSwordsman, 2}});
  if (std::exchange(record.tuto2, 2) == 1) return grant(record, {{units::kArcher, 8}});
  return drawRecruits(record, number, random);
}

}  // namespace isles::crew
