#pragma once

#include "engine/device.h"

namespace isles::crew {

/// The ship's rise and fall on the swell. Each wave has a height of its own.
class Bob {
 public:
  /// One frame.
  void advance(engine::Random& random);
  /// From the ship's rest, downward.
  double y() const { return y_; }

 private:
  double y_ = 0;
  bool rising_ = true;
  int time_ = 0;           ///< Frames of this rise or fall.
  double acp_ = 0;         ///< The speed,
  double speedY_ = 0.007;  ///< and its change in a frame.
};

}  // namespace isles::crew
