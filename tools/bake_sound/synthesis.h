#pragma once

// The layers that are computed rather than sampled: tone, buzz, noise, metal, wood and voice.

#include <cstdint>
#include <random>

#include "bake_sound/audio.h"
#include "bake_sound/recipe.h"

namespace isles::bake {

/// The same numbers on every machine, which the standard distributions do not promise.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  /// Uniform from -1 to 1.
  double next() { return static_cast<double>(engine_()) / 2147483648.0 - 1; }

 private:
  std::mt19937 engine_;
};

/// One stroke of the layer, `semitones` above its written pitch, at no particular level. Throws
/// when the line's keyword is not that of a synthesised layer.
Signal synthesise(const Line& layer, double semitones, Random& random);

}  // namespace isles::bake
