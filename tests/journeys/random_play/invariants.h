#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/record.h"

namespace isles::test {

/// Throws unless the claim holds.
inline void require(bool holds, std::string_view claim) {
  if (!holds) throw std::logic_error("it is not true that " + std::string(claim));
}

/// What holds for the record of any game, at any moment between two frames or touches.
void checkInvariants(const shell::Record& record);

}  // namespace isles::test
