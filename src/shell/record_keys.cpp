// Loads and stores the record under its keys, and holds a loaded one to what play can make of it.

#include "shell/record_keys.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "shell/tuto_step.h"

namespace isles::shell {
namespace {

class Reader {
 public:
  explicit Reader(const engine::Store::Values& values) : values_(values) {}

  void operator()(const std::string& name, double& member, Range range = {}) const {
    const auto found = values_.find(name);
    // The store gives only the numbers of the file.
    if (found == values_.end()) throw std::runtime_error(name + " is missing or no number");
    if (!std::isfinite(found->second)) throw std::runtime_error(name + " is not a finite number");
    if (found->second < range.min || found->second > range.max) {
      throw std::runtime_error(name + " is out of range");
    }
    member = found->second;
  }

  void operator()(const std::string& name, bool& member) const { (*this)(name, member, {0, 1}); }

  template <class Whole>
  void operator()(const std::string& name, Whole& member, Range range = {}) const {
    using Limits = std::numeric_limits<int>;  // Which it is held in on the way.
    double value = 0;
    (*this)(
        name, value,
        {std::max<double>(range.min, Limits::min()), std::min<double>(range.max, Limits::max())});
    if (value != whole(value)) throw std::runtime_error(name + " is not a whole number");
    member = static_cast<Whole>(whole(value));
  }

 private:
  const engine::Store::Values& values_;
};

/// What a member can hold at all.
template <class Member>
constexpr Range holds() {
  if constexpr (std::is_same_v<Member, bool>) {
    return {0, 1};
  } else if constexpr (std::is_same_v<Member, double>) {
    return {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
  } else {
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  }
}

/// What a single key's range cannot tell.
void checkAgreement(const Record& record) {
  if (record.tuto3 > tuto::kOver && record.tuto3 != tuto::kSecondPort) {
    throw std::runtime_error("tuto3 is no step");
  }
  if ((record.dayType1 == 0) != (record.dayType2 == 0)) {
    throw std::runtime_error("dayType1 and dayType2 are not drawn together");
  }
  const auto deck = record.slot_viking.begin();
  if (record.maxArmy - std::count(deck, deck + record.maxArmy, 0) != record.army) {
    throw std::runtime_error("army is not the number of vikings on deck");
  }
  if (std::any_of(deck + record.maxArmy, record.slot_viking.end(), [](int type) { return type; })) {
    throw std::runtime_error("a slot_viking beyond maxArmy is taken");
  }
}

/// The counts follow from the islands, which are what the player sees and what pays: a count that
/// disagrees is mended rather than refused, so that no capture is lost with the record.
void countCaptures(Record& record) {
  record.capturedIslands = 0;
  for (int number = 1; number <= kRegions; ++number) {
    RegionRecord& region = record.region[number];
    region.nOf = static_cast<int>(std::ranges::count(region.isle, true, &IsleRecord::captured));
    region.taxCan = region.nOf > 0;
    region.taxTime = Record::newGame(0).region[number].taxTime + kTaxDelayPerCapture * region.nOf;
    record.capturedIslands += region.nOf;
  }
}

/// The game ends every step of the tutorial before it ends the tutorial, but a damaged record can
/// say that it is over and hold a step in its middle, which would point at what never comes and
/// shut the usual ways out of its screen. Such a game is played on from the tutorial's end, with
/// all that it has won.
void endTheTutorial(Record& record) {
  if (!record.tutorialOver()) return;
  record.tuto1 = record.tuto2 = 2;
  record.tuto3 = tuto::kOver;
  record.tuto4 = 3;
  record.tutoEnd = 100;
}

/// The keys of this build's record, each with what it holds where there is no game.
const engine::Store::Values& ownKeys() {
  static const engine::Store::Values blank = Record().toValues();
  return blank;
}

/// Without the keys that a later build keeps beside the keys of this one.
engine::Store::Values ownOf(const engine::Store::Values& values) {
  engine::Store::Values own;
  for (const auto& value : values) {
    if (ownKeys().contains(value.first)) own.insert(value);
  }
  return own;
}

/// Each build writes, where there is no game, what it starts with. The first builds started with
/// the boat as a new game has it.
bool isBlank(const engine::Store::Values& values) {
  Record first;
  first.boatAby = {{{{1, 3, 2200}, {0, 12, 2300}, {0, 10, 2400}}}};
  first.boatLevelOf = {{0, 1, 0, 1}};
  return values == ownKeys() || values == first.toValues();
}

}  // namespace

Record Record::fromValues(const engine::Store::Values& stored) {
  Record record;
  const engine::Store::Values values = ownOf(stored);
  const Reader read(values);
  read("game_ex", record.game_ex);
  if (!record.game_ex) {
    // Without a game the game writes either what it starts with, or the game that was just erased,
    // as it stood.
    if (isBlank(values)) return record;
    auto erased = values;
    erased.at("game_ex") = 1;
    fromValues(erased);
    return record;
  }
  keys::allKeys(record, read);
  checkAgreement(record);
  countCaptures(record);
  endTheTutorial(record);
  return record;
}

engine::Store::Values Record::toValues() const {
  engine::Store::Values values;
  keys::allKeys(*this, [&](const std::string& name, auto member, Range = {}) {
    values[name] = static_cast<double>(member);
  });
  return values;
}

std::map<std::string, Record::Reach> Record::reach() {
  std::map<std::string, Reach> reach;
  const Record any;
  keys::allKeys(any, [&]<class Member>(const std::string& name, Member, Range range = {}) {
    const Range held = holds<Member>();
    reach[name] = {std::max(range.min, held.min), std::min(range.max, held.max)};
  });
  return reach;
}

}  // namespace isles::shell
