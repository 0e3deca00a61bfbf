#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/device.h"

namespace isles::host {

/// Deals out real time in the game's frames, whatever the display's rate.
class FixedStep {
 public:
  using Time = std::chrono::steady_clock::time_point;

  /// Time lost beyond this many frames is forgotten: after a stall the game doesn't race.
  static constexpr int kMaxCatchUp = 5;

  explicit FixedStep(Time start) : start_(start) {}

  /// When the next frame falls due.
  Time next() const { return start_ + std::chrono::ceil<Time::duration>(dealt_); }

  /// The number of frames to run now.
  int take(Time now) {
    const Frames due = std::chrono::floor<Frames>(now - start_) + Frames(1) - dealt_;
    dealt_ += due;
    return static_cast<int>(std::min<Frames::rep>(due.count(), kMaxCatchUp));
  }

 private:
  using Frames = std::chrono::duration<std::int64_t, std::ratio<1, engine::kFramesPerSecond>>;

  Time start_;
  Frames dealt_{0};
};

}  // namespace isles::host
