#include "realm/wave.h"

#include "shell/app.h"

namespace isles::realm {
namespace {

using shell::rnd;

constexpr int kFadeFrames = 10;

}  // namespace

Wave::Wave(shell::App& app)
    : Image(app.picture("wave")),
      random_(app.random()),
      showing_(rnd(random_, 100) > 80),
      framesLeft_(showing_ ? 5 + rnd(random_, 60) : 250 + rnd(random_, 250)) {
  alpha = showing_ ? 1 : 0;
}

void Wave::step() {
  if (--framesLeft_ > kFadeFrames) return;
  alpha = 1.0 * (showing_ ? framesLeft_ : kFadeFrames - framesLeft_) / kFadeFrames;
  if (framesLeft_ > 0) return;
  showing_ = !showing_;
  framesLeft_ = showing_ ? kFadeFrames + 1 : 80 + rnd(random_, 100);
}

}  // namespace isles::realm
