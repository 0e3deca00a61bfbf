#pragma once

#include <cmath>

#include "engine/node.h"
#include "engine/numbers.h"

namespace isles::units {

/// The heading from one point to another, in degrees clockwise from straight up: -180 up to 180.
inline double got_vracenie(engine::Point from, engine::Point to) {
  return std::atan2(from.x - to.x, from.y - to.y) * 360 / (-2 * std::numbers::pi);
}

/// Less than `reach` apart on both axes.
inline bool within(double reach, engine::Point a, engine::Point b) {
  return std::abs(a.x - b.x) < reach && std::abs(a.y - b.y) < reach;
}

/// Motion in a straight line, in pixels a frame.
struct Velocity {
  static Velocity along(double heading, double speed) {
    return {std::sin(toRadians(heading)) * speed, std::cos(toRadians(heading)) * speed};
  }

  void move(engine::Node& node, double factor = 1) const {
    node.x += speed_x * factor;
    node.y -= speed_y * factor;
  }

  double speed_x = 0;
  double speed_y = 0;  ///< Upward.
};

}  // namespace isles::units
