#pragma once

#include "engine/numbers.h"
#include "engine/store.h"
#include "shell/week_card.h"

namespace isles::shell {

constexpr int kVikingTypes = 6;
constexpr int kRegions = 9;
constexpr int kIslesPerRegion = 10;
constexpr int kIsles = kRegions * kIslesPerRegion;
constexpr int kTopIsleLevel = 5;
/// Seconds that each capture adds to its region's time between taxes.
constexpr int kTaxDelayPerCapture = 10;
constexpr int kPrizeSlots = 5;
constexpr int kDeckSlots = 30;
/// The day after a week's seventh departure.
constexpr int kWeekOver = 8;
/// The pirate level from which the pirates are undead. Beating them there ends their raids.
constexpr int undeadPirates = 7;

/// A location is an island's id, 1..90; a slot is its number within its region, 1..10.
constexpr int locationOf(int region, int slot) {
  return (region - 1) * kIslesPerRegion + slot;
}
constexpr int regionOf(int location) {
  return (location - 1) / kIslesPerRegion + 1;
}
constexpr int slotOf(int location) {
  return (location - 1) % kIslesPerRegion + 1;
}

/// The piece of the world map that shows each region.
constexpr OneBased<int, kRegions> kPieceOfRegion{{5, 4, 7, 2, 3, 6, 1, 9, 8}};

/// The boss, 1..6, who holds an island, or 0.
constexpr int locBosses(int location) {
  constexpr OneBased<int, 6> kLairs{{77, 37, 49, 59, 68, 89}};
  for (int boss = 1; boss <= kLairs.size(); ++boss) {
    if (kLairs[boss] == location) return boss;
  }
  return 0;
}

enum class Resource { gold = 1, stuff, food, runes };

/// One type of viking.
struct HeroRecord {
  bool gold = false;  ///< Its golden gear is bought.
  int nOf = 0;        ///< Recruited and not on deck.
  int aby_time = 0;   ///< Frames its skill takes to reload.
  int attack = 0;
  int hp = 0;
  double abyPower = 0;  ///< Damage factor of its skill.
  double weak = 1.2;    ///< Damage factor against enemies weak to it.
  int passive = 2;      ///< Percent chance of its passive skill.
  int level = 1;
  OneBased<double, 6> icon_price;
  OneBased<int, 7> icon_level{{1, 1, 1, 1, 1, 1, 1}};
  bool operator==(const HeroRecord&) const = default;
};

/// Archery, the catapult or Greek fire.
struct BoatAbyRecord {
  int level = 0;  ///< 0 until it is bought.
  int power = 0;  ///< Damage of one hit.
  int time = 0;   ///< Frames it takes to reload.
  bool operator==(const BoatAbyRecord&) const = default;
};

struct IsleRecord {
  bool captured = false;
  int lev = 1;
  Resource sort = Resource::gold;  ///< What it pays its taxes in.
  bool riot = false;
  bool operator==(const IsleRecord&) const = default;
};

struct RegionRecord {
  bool open = false;
  Resource taxType = Resource::gold;  ///< Last chosen with the region-wide switch.
  int nOf = 0;                        ///< Islands captured.
  bool tax = false;                   ///< A tax is waiting to be collected.
  bool taxBonus = false;
  bool taxCan = false;    ///< The region pays taxes.
  int taxTime = 0;        ///< Seconds between taxes.
  double time = 0;        ///< Clock time at which the tax timer last started.
  double riot_level = 1;  ///< Strength factor of its riots.
  OneBased<IsleRecord, kIslesPerRegion> isle;
  OneBased<bool, kPrizeSlots> prize;  ///< Where sea chests lie.
  bool operator==(const RegionRecord&) const = default;
};

/// All of the player's progress. Screens change it in place; App::to_save_data stores it.
struct Record {
  /// `startGameTime` starts the tax and pirate timers.
  static Record newGame(double startGameTime);
  /// Throws std::runtime_error, naming the key, if the values hold a game that cannot be played.
  /// The keys that a later build added are left to the store, which keeps them as they were.
  static Record fromValues(const engine::Store::Values& values);
  /// This build's keys.
  engine::Store::Values toValues() const;
  struct Reach {
    double least;
    double most;
  };
  /// How far play can take each key; a whole number or a flag also stays within what it holds.
  static std::map<std::string, Reach> reach();
  /// The stored game, with the times that are later than `now`, which a clock that ran fast leaves
  /// behind, taken as now. A tax that a week card puts off keeps its delay, and every time keeps
  /// what it held through a small step of the clock.
  static Record load(engine::Store& store, double now);
  /// The stored game as it is, or no game where none is stored.
  static Record stored(engine::Store& store);
  bool operator==(const Record&) const = default;

  int amount(Resource kind) const { return res[static_cast<int>(kind)]; }
  /// Saturates rather than overflows.
  void earn(Resource kind, int gain);
  /// Never leaves less than nothing.
  void spend(Resource kind, int price);

  /// This week's multiplier; 1 unless a card of that type has been drawn.
  double bonus(WeekCard card) const { return dayBonus[static_cast<int>(card)]; }
  bool tutorialOver() const { return tutoAllEnded == 2; }

  IsleRecord& isle(int location) { return region[regionOf(location)].isle[slotOf(location)]; }
  const IsleRecord& isle(int location) const {
    return region[regionOf(location)].isle[slotOf(location)];
  }

  bool game_ex = false;  ///< There is a game; without one, the rest means nothing.
  OneBased<int, 4> res{{0, 50, 50, 0}};

  // The crew and the boat.
  OneBased<HeroRecord, kVikingTypes> hero;
  OneBased<int, kDeckSlots> slot_viking;  ///< The type that stands on each slot, or 0.
  int army = 0;                           ///< Vikings on deck.
  int maxArmy = 5;
  bool horn = true;  ///< Recruits are due.
  int dayAdd = 0;    ///< Extra recruits are due,
  int dayAddN = 0;   ///< and how many.
  int freeRuns = 0;  ///< Departures that will cost no food.
  OneBased<BoatAbyRecord, 3> boatAby{{{{0, 0, 2200}, {0, 0, 2300}, {0, 0, 2400}}}};
  OneBased<int, 4> boatLevelOf;  ///< Greek fire, archery, catapult, crew size.
  OneBased<int, 5> runeAby;      ///< Charges of each rune skill.

  // Battles.
  bool lastWon = false;
  double numberOfDeads = 1;  ///< Multiplies the next payout; grows with each defeat.
  int daysAds3 = 0;          ///< Battles since the last interstitial.

  // The tutorial: each counts up from 1.
  int tuto1 = 1;         ///< 2 after the first visit to the departure screen.
  int tuto2 = 1;         ///< 2 after the second.
  int tuto3 = 1;         ///< Step of the main chain: see tuto_step.h.
  int tuto4 = 1;         ///< 2 after the first battle, 3 after the second.
  int tutoEnd = 1;       ///< 100 after the management step.
  int tutoRes = 1;       ///< 2 once the first win's fixed payout is made.
  int tutoAllEnded = 1;  ///< 2 once the main chain is over.

  // The week.
  int day = 1;
  bool dayGo = false;  ///< There has been a departure since the day bar was last shown.
  int dayType1 = 0;    ///< The good card, or 0 before the first week.
  int dayType2 = 0;    ///< The bad card.
  int dayN1 = 0;       ///< Their strengths.
  int dayN2 = 0;
  OneBased<double, 21> dayBonus;  ///< The multiplier of each card type; 1 is neutral.

  // The realm.
  OneBased<RegionRecord, kRegions> region;
  int capturedIslands = 0;
  int riot_free = 0;          ///< Battles left before riots may break out again.
  int addNextPieceOfMap = 0;  ///< The region that the world map is to reveal, or 0.
  int pirateRegion = 1;       ///< 0 while the pirates are away.
  int pirateLevel = 1;
  double pirateTime = 0;  ///< Clock time of the last win over them.
};

}  // namespace isles::shell
