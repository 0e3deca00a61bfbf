/*
 * Moves the ship by a speed that grows for 29 frames and then shrinks back to about zero, when the
 * direction turns.
 */
#include "crew/bob.h"

#include <algorithm>
#include <array>

#include "shell/rnd.h"

namespace isles::crew {
namespace {

struct Wave {
  int below;  ///< A roll of 0..99.
  double speedY;
};
constexpr std::array<Wave, 5> kWaves{
    {{22, 0.007}, {46, 0.01}, {70, 0.015}, {90, 0.02}, {100, 0.025}}};
constexpr int kSlowsFrom = 30;

}  // namespace

void Bob::advance(engine::Random& random) {
  y_ += rising_ ? -acp_ : acp_;
  const bool slowing = ++time_ >= kSlowsFrom;
  acp_ += slowing ? -speedY_ : speedY_;
  if (!slowing || acp_ > 0) return;

  // A fall keeps the rise's rate and so undoes it. Only a new rise draws another, from rest, so
  // rounding errors can't add up.
  time_ = 0;
  rising_ = !rising_;
  if (!rising_) return;
  y_ = 0;
  const int roll = shell::rnd(random, 100);
  // Finds the first row whose bound exceeds the roll: 21 gives 0.007, 22 gives 0.01.
  speedY_ = std::ranges::upper_bound(kWaves, roll, {}, &Wave::below)->speedY;
}

}  // namespace isles::crew
