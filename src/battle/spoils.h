#pragma once

#include <vector>

#include "battle/basics.h"

namespace isles::battle {

enum class AwardKind { goldChest, hammerCrate, foodCrate, islandChest, cage, runeChest };

/// The awards that a voyage may meet, each at most once. The crew must still be on deck.
std::vector<AwardKind> awardPool(const Record& record, int location, bool webVersion);
/// Takes the next award out of the pool.
AwardKind drawAward(std::vector<AwardKind>& pool, engine::Random& random);
/// What a chest or crate of a resource holds, on a voyage whose awards are worth `score`.
int awardAmount(Resource kind, int score, engine::Random& random);
Take premiumChestLoot(int location, engine::Random& random);
Take bossLoot(int bossType);

enum class Outcome { won, lost };

/// What the take is worth to the player, by the week's cards and the comeback factor.
Take payment(const Record& record, const Take& take);
void earn(Record& record, const Take& paid);

// Each of these writes a victory into the record.

/// True if the island was the key to the next region, which is now open.
bool captureIsland(Record& record, int location, double now, engine::Random& random);
void quellRiot(Record& record, int location);
/// Returns the pirates' treasure.
Take repelPirates(Record& record, double now);

}  // namespace isles::battle
