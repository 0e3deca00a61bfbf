/*
 * Moves vikings between the pools and the deck's slots in the record. Pool, slot and `army` change
 * together, so `army` keeps matching the number of filled slots.
 */
#include "crew/roster.h"

#include <utility>

#include "units/info_location.h"

namespace isles::crew {

int vikingsInPools(const shell::Record& record) {
  // A double, so that huge pools can't overflow the sum.
  double total = 0;
  for (const shell::HeroRecord& hero : record.hero) total += hero.nOf;
  return whole(total);
}

std::optional<int> embark(shell::Record& record, int type) {
  if (record.hero[type].nOf <= 0) return std::nullopt;
  for (int slot = 1; slot <= record.maxArmy; ++slot) {
    if (record.slot_viking[slot] != 0) continue;
    record.slot_viking[slot] = type;
    ++record.army;
    --record.hero[type].nOf;
    return slot;
  }
  return std::nullopt;
}

void disembark(shell::Record& record, int slot) {
  // Empties the slot and gets its type in one step. The slot must be filled, as 0 is no type.
  int& pool = record.hero[std::exchange(record.slot_viking[slot], 0)].nOf;
  if (pool < kFullPool) ++pool;
  --record.army;
}

std::optional<int> fistType(const shell::Handover& voyage) {
  constexpr OneBased<int, 6> kAgainstNation{{1, 5, 6, 4, 3, 2}};
  if (voyage.pirateBattle) return std::nullopt;
  // Indexed by nation from 1: nation 2 gives type 5.
  return kAgainstNation[units::infoLocation(voyage.location).nation];
}

}  // namespace isles::crew
