#pragma once

#include <vector>

#include "engine/device.h"
#include "shell/record.h"

namespace isles::realm {

/// On coming home from a voyage, an island may revolt in each strongly held region. Returns the
/// islands that did.
std::vector<int> rollRiots(shell::Record& record, engine::Random& random);

/// A beaten pirate ship comes back after a while, and any ship moves on in a new week.
void relocatePirates(shell::Record& record, engine::Random& random, double now, bool newWeek);

/// Whether the ship can be seen there. It is gone for good once its undead crew is beaten.
bool piratesLieIn(const shell::Record& record, int region);

}  // namespace isles::realm
