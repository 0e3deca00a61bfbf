#pragma once

// Running the realm by taps. Each of these starts and ends on the bare world map.

#include "support/player.h"

namespace isles::test {

/// Lets the clock run until every tax is due, and collects them all.
void collectTaxes(Player& player);
/// Picks up the sea chests, sets what the islands yield and raises their levels, in each region
/// where there is any of that to do. Leaves `foodToKeep` in the store.
void tendIslands(Player& player, int foodToKeep);
/// Each buys the best bargain for as long as it can be paid.
void upgradeBoat(Player& player);
void upgradeVikings(Player& player);
/// Flaming arrows and a potion of healing, one of each, as far as the runes go.
void buyCharges(Player& player);

}  // namespace isles::test
