#pragma once

#include <vector>

#include "engine/image.h"
#include "engine/signal.h"

namespace isles::engine {

/// An image that runs through a sequence of pictures on the animation clock. It starts playing.
class Clip : public Image {
 public:
  Clip(FrameSignal& animationClock, std::vector<PictureRef> frames, int fps);

  void play() { advance_.attach(); }
  void pause() { advance_.detach(); }
  /// Pauses and goes back to the first frame.
  void stop();

  int numFrames() const { return static_cast<int>(frames_.size()); }
  int currentFrame() const;
  /// A clip that doesn't loop has shown its last frame for its full time.
  bool isComplete() const { return !loop && framesPassed() >= numFrames(); }

  bool loop = true;

 private:
  int framesPassed() const { return ticks_ * fps_ / kFramesPerSecond; }
  void advance();

  std::vector<PictureRef> frames_;
  int fps_;
  int ticks_ = 0;
  FrameHandler advance_;
};

}  // namespace isles::engine
