#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"

namespace isles::host {

constexpr int kSampleRate = 44100;

/// One instant of a stereo sound.
struct Sample {
  std::int16_t left = 0;
  std::int16_t right = 0;
};

/// A sound's samples, handed over from the thread that decodes them to those that play them: held
/// whole, or kept as the mp3 that they came in, for each voice to decode as it plays.
class Recording {
 public:
  /// True for the first caller only, who must then fill it.
  bool claim() { return !claimed_.exchange(true); }
  void fill(std::vector<Sample> samples) {
    samples_ = std::move(samples);
    filled_ = true;
  }
  /// Fills it with the mp3 itself.
  void keep(std::shared_ptr<const std::string> mp3) {
    mp3_ = std::move(mp3);
    filled_ = true;
  }

  bool filled() const { return filled_; }
  /// Only once it is filled: empty for one that is kept as an mp3.
  std::span<const Sample> samples() const { return samples_; }
  /// Only once it is filled: null unless it is kept as an mp3.
  const std::shared_ptr<const std::string>& mp3() const { return mp3_; }
  /// Only once it is filled.
  bool silent() const { return samples_.empty() && !mp3_; }

 private:
  std::atomic<bool> claimed_ = false;
  std::atomic<bool> filled_ = false;
  std::vector<Sample> samples_;
  std::shared_ptr<const std::string> mp3_;
};

}  // namespace isles::host
