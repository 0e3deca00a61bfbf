#pragma once

// Driving the home screen by taps.

#include "realm/house.h"
#include "support/player.h"

namespace isles::test {

/// Throws unless the home screen is up.
realm::House& house(Player& player);
/// From the title, with a game that is past its tutorial.
void goHome(Player& player);
/// From the bare world map. Taps beside the tax bag, if there is one.
realm::Region& openRegion(Player& player, int region);
/// In the open region: the first tap chooses the island, the second sails.
void tapPort(Player& player, int slot);

/// Marks an island as ours, as winning its battle would, but opens no further region.
void capture(shell::Record& record, int location);

}  // namespace isles::test
