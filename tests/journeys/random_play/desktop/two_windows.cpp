/*
 * Draws each frame's list twice, once into a window that may skip it and once into a window that
 * is forced to present it. The comparison of their pixels is separate from the drawing, so it can
 * be made less often than once a frame.
 */
#include "journeys/random_play/desktop/two_windows.h"

#include <cmath>
#include <stdexcept>

#include "support/test_host.h"

namespace isles::test {
namespace {

/// Small, as the graphics are drawn in software.
constexpr int kHeight = 120;

// The width follows the stage's shape: 1024x768 becomes 160x120.
engine::Size pixelsOf(engine::Size stage) {
  return {static_cast<int>(std::lround(1.0 * stage.width * kHeight / stage.height)), kHeight};
}

}  // namespace

TwoWindows::TwoWindows(Player& player)
    : player_(player),
      pixelScale_(1.0 * kHeight / player.main().stageSize().height),
      pixels_(pixelsOf(player.main().stageSize())),
      changes_(appDir(), pixels_),
      everyFrame_(appDir(), pixels_) {}

void TwoWindows::afterFrame() {
  const engine::Size stage = player_.main().stageSize();
  // The windows' size and the scale are fixed on construction, so another shape would be drawn
  // wrongly in both.
  if (pixelsOf(stage) != pixels_) throw std::logic_error("the stage changed its shape");
  list_.begin(stage, pixelScale_);
  player_.main().draw(list_);
  if (changes_.show(list_)) ++presented_;
  everyFrame_.show(list_, true);
  ++shown_;
}

void TwoWindows::compare() {
  if (changes_.shown().data != everyFrame_.shown().data) {
    throw std::logic_error(
        "a window that presents only what changed shows another picture than "
        "one that presents every frame, after " +
        std::to_string(presented_) + " of " + std::to_string(shown_) + " frames presented");
  }
}

}  // namespace isles::test
