#pragma once

#include <atomic>
#include <cstdint>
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

/// Gives exactly the samples that were encoded, so a loop closes without a gap. Safe on any thread.
/// Throws AssetError.
std::vector<Sample> readMp3(const engine::ApplicationFolder& files, const std::string& path);

/// A sound's samples, handed over from the thread that decodes them to those that play them.
class Recording {
 public:
  /// True for the first caller only, who must then fill it.
  bool claim() { return !claimed_.exchange(true); }
  void fill(std::vector<Sample> samples) {
    samples_ = std::move(samples);
    filled_ = true;
  }

  bool filled() const { return filled_; }
  /// Only once it is filled.
  std::span<const Sample> samples() const { return samples_; }

 private:
  std::atomic<bool> claimed_ = false;
  std::atomic<bool> filled_ = false;
  std::vector<Sample> samples_;
};

}  // namespace isles::host
