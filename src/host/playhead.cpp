/*
 * Finds the samples that a voice plays next, in the recording's own array or through a decoder
 * opened at first need. Callers alternate ahead and move, and must not move past what ahead gave,
 * since the block is cut by that much.
 */
#include "host/playhead.h"

namespace isles::host {

std::span<const Sample> Playhead::ahead(const Recording& recording) {
  if (recording.mp3()) return decoded(recording);
  const auto samples = recording.samples();
  if (!wrap(samples.size())) return {};
  return samples.subspan(position_);
}

void Playhead::move(std::size_t samples) {
  position_ += samples;
  if (!block_.empty()) block_ = block_.subspan(samples);
}

std::span<const Sample> Playhead::decoded(const Recording& recording) {
  if (over_ || !block_.empty()) return block_;
  if (!mp3_) {
    try {
      mp3_ = std::make_unique<Mp3>(recording.mp3(), "a sound");
    } catch (const engine::AssetError&) {
      over_ = true;  // It was whole when it came, and its fault was told then.
      return {};
    }
    over_ = !wrap(mp3_->length());
    if (over_) return {};
    // The decoder keeps its own place from here on.
    mp3_->seek(position_);
  }
  block_ = mp3_->next();
  if (block_.empty() && loop_ && !mp3_->damaged()) {
    mp3_->seek(0);
    block_ = mp3_->next();
  }
  // Still empty after a loop's restart, it stays over for good.
  over_ = block_.empty();
  return block_;
}

bool Playhead::wrap(std::size_t length) {
  if (position_ < length) return true;
  if (!loop_ || length == 0) return false;
  // A loop of 1000 samples at position 2500 goes on from 500.
  position_ %= length;
  return true;
}

}  // namespace isles::host
