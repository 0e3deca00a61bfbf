#include "engine/clip.h"

namespace isles::engine {

Clip::Clip(FrameSignal& animationClock, std::vector<PictureRef> frames, int fps)
    : Image(frames.at(0)),
      frames_(std::move(frames)),
      fps_(fps),
      advance_(animationClock, *this, [this] { advance(); }) {
  play();
}

void Clip::stop() {
  pause();
  ticks_ = 0;
  setPicture(frames_.front());
}

int Clip::currentFrame() const {
  return isComplete() ? numFrames() - 1 : framesPassed() % numFrames();
}

void Clip::advance() {
  if (isComplete()) return;
  ++ticks_;
  // At any rate, this many ticks are a whole number of loops.
  if (loop) ticks_ %= numFrames() * kFramesPerSecond;
  setPicture(frames_[currentFrame()]);
}

}  // namespace isles::engine
