#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/device.h"
#include "host/recording.h"

namespace isles::host {

/// One instant of the output, each side within -1..1.
struct Level {
  float left = 0;
  float right = 0;
};

/// Keeps any signal within -1..1, and leaves alone one that is comfortably so. It turns the volume
/// down while the signal is loud, and rounds off the first peaks, which come too fast for that.
/// It keeps the volume down for a while and brings it back slowly, so that the music doesn't pump
/// between the blows of a fight.
class Limiter {
 public:
  void apply(std::span<Level> signal);

 private:
  float peak_ = 0;
  float gain_ = 1;
  int hold_ = 0;  ///< Samples until the peak begins to be forgotten.
};

/// Adds the playing sounds together. A voice's volume glides over a few milliseconds, to silence
/// too when it is paused or stopped, as a jump would be heard as a click.
class Mix {
 public:
  /// `gain` raises the sum, before the limiter.
  explicit Mix(float gain = 1) : gain_(gain) {}

  /// The voice waits for a recording that isn't filled yet, and may outlive the mix.
  std::unique_ptr<engine::Voice> play(std::shared_ptr<const Recording> recording,
                                      const engine::Playback& playback);
  /// For the audio thread: it neither allocates nor frees, but for the decoder that a voice of a
  /// recording kept as an mp3 opens as it starts. Only the browser keeps those, and its audio runs
  /// on the page's thread.
  void render(std::span<Level> output);

 private:
  class Channel;
  class Voice;

  float gain_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Channel>> channels_;
  Limiter limiter_;
};

}  // namespace isles::host
