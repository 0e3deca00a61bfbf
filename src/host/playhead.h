#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "host/mp3.h"
#include "host/recording.h"

namespace isles::host {

/// Where one voice stands in its recording, and what it hears from there on: the samples that the
/// recording holds, or those that a decoder of the voice's own gives of the recording's mp3. A
/// loop goes on from the start, without a gap.
class Playhead {
 public:
  Playhead(std::size_t start, bool loop) : position_(start), loop_(loop) {}

  /// The samples that come next, as many as lie at hand; empty once a single play is over, or
  /// where the mp3 is damaged. The recording must be filled. The first call for an mp3 opens its
  /// decoder, which allocates.
  std::span<const Sample> ahead(const Recording& recording);
  /// Past so many of those samples.
  void move(std::size_t samples);

 private:
  std::span<const Sample> decoded(const Recording& recording);
  /// Within a length of `length`: false where it lies beyond the end of a single play.
  bool wrap(std::size_t length);

  std::size_t position_;
  bool loop_;
  std::unique_ptr<Mp3> mp3_;
  std::span<const Sample> block_;  ///< What the decoder gave that is still to come.
  bool over_ = false;
};

}  // namespace isles::host
