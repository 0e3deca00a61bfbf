#pragma once

#include "journeys/random_play/dice.h"
#include "shell/record.h"

namespace isles::test {

// Both are built by the game's own rules. Their crews range from hopeless to overwhelming.

/// Somewhere on the way, often just short of a boss or of the next region.
shell::Record middleGame(Dice& dice);
/// All but the last one or two islands are taken.
shell::Record lateGame(Dice& dice);
/// The game with many of its keys at one end or the other of what the load takes. Not all of them
/// are reached in play, and not together: the game must not break, and must store nothing that it
/// would refuse.
shell::Record atTheEdges(const shell::Record& record, Dice& dice);

}  // namespace isles::test
