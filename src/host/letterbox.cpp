/*
 * Chooses a window's size, cuts from a window the shape that the game can fill, and maps points
 * between window and stage through one centred viewport.
 */
#include "host/letterbox.h"

#include <algorithm>
#include <cmath>

namespace isles::host {

// Whole units keep the shape exact: a desktop of 1366x768 gives 72.5, cut to 72, and so 1152x648.
// The least is 320x180, however small the desktop.
engine::Size defaultWindowSize(engine::Size desktop) {
  constexpr double kShare = 0.85;
  const double fitting = kShare * std::min(desktop.width / 16.0, desktop.height / 9.0);
  const int unit = std::max(static_cast<int>(fitting), 20);
  return {16 * unit, 9 * unit};
}

// At most one side is cut: 2400x1000 becomes 2222x1000, and 1000x1000 becomes 1000x750.
engine::Size playableScreen(engine::Size window) {
  return {std::min(window.width, window.height * 20 / 9),
          std::min(window.height, window.width * 3 / 4)};
}

Letterbox::Letterbox(engine::Size window, engine::Size screen, engine::Size stage)
    : window_(window), stage_(stage) {
  const double scale = std::min(static_cast<double>(window.width) / screen.width,
                                static_cast<double>(window.height) / screen.height);
  const auto scaled = [&](int side) {
    // Never 0, as toStage divides by the viewport's sides.
    return std::max(1, static_cast<int>(std::lround(side * scale)));
  };
  const int width = scaled(screen.width);
  const int height = scaled(screen.height);
  viewport_ = {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

// With a window 1000 high, a viewport 750 high at 125 and a stage 600 high, 0.5 becomes 300 and 0
// becomes -100.
engine::Point Letterbox::toStage(engine::Point place) const {
  return {(place.x * window_.width - viewport_.x) * stage_.width / viewport_.w,
          (place.y * window_.height - viewport_.y) * stage_.height / viewport_.h};
}

engine::Point Letterbox::toWindow(engine::Point point) const {
  return {(viewport_.x + point.x * viewport_.w / stage_.width) / window_.width,
          (viewport_.y + point.y * viewport_.h / stage_.height) / window_.height};
}

}  // namespace isles::host
