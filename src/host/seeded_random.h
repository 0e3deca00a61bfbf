#pragma once

#include <cstdint>
#include <random>

#include "engine/device.h"

namespace isles::host {

/// One seed gives one sequence with every compiler: the standard fixes this generator's output,
/// though not that of its distributions.
class SeededRandom final : public engine::Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : generator_(seed) {}

  double next() override { return static_cast<double>(generator_() >> 11) * 0x1p-53; }

 private:
  std::mt19937_64 generator_;
};

}  // namespace isles::host
