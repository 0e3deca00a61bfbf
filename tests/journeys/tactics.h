#pragma once

#include "support/player.h"

namespace isles::test {

/// When to use which skill, for `fightToTheEnd`. Skills take most of a voyage to reload, and one
/// of the boat's weapons can decide a fight, so it tries one thing at a time.
class Tactics {
 public:
  void operator()(Player& player);

 private:
  int crewAtItsBest_ = 0;  ///< In hit points.
  int holdUntil_ = 0;      ///< The frame by which the last weapon has done its work.
};

}  // namespace isles::test
