#pragma once

#include <string>

#include "engine/device.h"
#include "shell/record.h"

namespace isles::realm {

/// A week has one card of each.
enum class Omen { good, bad };

/// Draws the two cards of a new week and applies them. The week's first day begins in the same
/// breath, so that no record can be stored that would draw them again.
void addNewDayInfo(shell::Record& record, engine::Random& random);

/// The title and the body of one of this week's cards. A week must have been drawn.
std::string gotTitleDay(const shell::Record& record, Omen omen);
std::string gotInfoDay(const shell::Record& record, Omen omen);

}  // namespace isles::realm
