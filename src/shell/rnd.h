#pragma once

#include "engine/device.h"
#include "engine/numbers.h"

namespace isles::shell {

/// A random whole number from 0 to n - 1. Draw each into a variable of its own: the order in which
/// one expression would draw two is up to the compiler, and a seed must give one game.
inline int rnd(engine::Random& random, double n) {
  return whole(random.next() * n);
}

}  // namespace isles::shell
