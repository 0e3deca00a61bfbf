/*
 * Takes a crest through calm and showing spells in turn, counting frames down and fading at the
 * end of each.
 */
#include "realm/wave.h"

#include "shell/app.h"

namespace isles::realm {
namespace {

using shell::rnd;

constexpr int kFadeFrames = 10;

/// A random number of frames.
struct Spell {
  int least;
  int spread;

  int draw(engine::Random& random) const { return least + rnd(random, spread); }
};

constexpr Spell kFirstShowing{5, 60};
constexpr Spell kFirstCalm{250, 250};
constexpr Spell kCalm{80, 100};

}  // namespace

Wave::Wave(shell::App& app)
    : Image(app.picture("wave")),
      random_(app.random()),
      showing_(rnd(random_, 100) > 80),
      framesLeft_((showing_ ? kFirstShowing : kFirstCalm).draw(random_)) {
  alpha = showing_ ? 1 : 0;
}

void Wave::step() {
  if (--framesLeft_ > kFadeFrames) return;
  // A showing crest with 7 frames left has alpha 0.7; a calm one with 3 left has also reached 0.7,
  // on its way up. The factor 1.0 prevents integer division.
  alpha = 1.0 * (showing_ ? framesLeft_ : kFadeFrames - framesLeft_) / kFadeFrames;
  if (framesLeft_ > 0) return;
  showing_ = !showing_;
  // The next step brings 11 down to 10, so a crest starts to fade as soon as it has fully
  // appeared.
  framesLeft_ = showing_ ? kFadeFrames + 1 : kCalm.draw(random_);
}

}  // namespace isles::realm
