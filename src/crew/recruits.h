#pragma once

#include <vector>

#include "engine/device.h"
#include "shell/record.h"

namespace isles::crew {

/// The recruits of one type who answer the horn.
struct Recruits {
  int type = 0;
  int count = 0;
  bool operator==(const Recruits&) const = default;
};

/// After a battle, and whenever there are too few vikings to fill the deck.
bool recruitsDue(const shell::Record& record);

/// Adds recruits of up to three types to the pools, and tells who came. The deck must be empty.
/// The first two calls of a game bring the tutorial's fixed recruits, and move `tuto1` or `tuto2`
/// on.
std::vector<Recruits> callRecruits(shell::Record& record, engine::Random& random);

}  // namespace isles::crew
