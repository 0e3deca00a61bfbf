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

/// What holds for any record, however it was come by: it loads again as it is.
void checkLoadsAgain(const shell::Record& record);
/// What holds besides for the record of any game that was played from its start, at any moment
/// between two frames or touches.
void checkInvariants(const shell::Record& record);

}  // namespace isles::test
