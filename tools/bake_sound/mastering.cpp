/*
 * Finishes a mix in place, working on both channels alike so that the stereo image holds. A loop
 * has its tail folded over its start, while a one-off sound has its tail trimmed and a short
 * silence put in front; limiting suits both.
 */
#include "bake_sound/mastering.h"

#include <algorithm>

namespace isles::bake {

void limit(Stereo& sound, double ceiling) {
  const std::size_t size = sound.size();
  std::vector<double> gains(size);
  for (std::size_t i = 0; i < size; ++i) {
    const double height = std::max(std::abs(sound.left[i]), std::abs(sound.right[i]));
    // Gain is 1 up to the ceiling. A peak of 0.8 under a ceiling of 0.5 gets 0.625.
    gains[i] = ceiling / std::max(height, ceiling);
  }
  // Each pass goes round twice, so that a loop's gain is as smooth at its seam as anywhere.
  const auto smooth = [&](double seconds) {
    double gain = 1;
    for (std::size_t i = 0; i < 2 * size; ++i) {
      // Drops to a lower gain at once, then recovers a small share of the way to 1 with each
      // sample. Gains are only ever lowered, so the ceiling still holds.
      gain = gains[i % size] = std::min(gains[i % size], gain + (1 - gain) / (seconds * kRate));
    }
  };
  smooth(0.02);
  // Run backwards, the same recovery becomes a slide down ahead of each peak.
  std::ranges::reverse(gains);
  smooth(0.002);
  std::ranges::reverse(gains);
  for (std::size_t i = 0; i < size; ++i) {
    sound.left[i] *= static_cast<float>(gains[i]);
    sound.right[i] *= static_cast<float>(gains[i]);
  }
}

void foldIntoLoop(Stereo& sound, std::size_t length) {
  for (Signal* channel : {&sound.left, &sound.right}) {
    // The remainder lets a tail longer than the loop wrap round several times.
    for (std::size_t i = length; i < channel->size(); ++i) (*channel)[i % length] += (*channel)[i];
  }
  sound.resize(length);
}

void trimTail(Stereo& sound) {
  // Relative to the peak, so the backward scan stops at the loudest sample at the latest. The
  // sound must have at least one sample.
  const double audible = peak(sound) * fromDecibels(-48);
  std::size_t end = sound.size();
  while (std::max(std::abs(sound.left[end - 1]), std::abs(sound.right[end - 1])) < audible) --end;
  sound.resize(end + toSamples(0.02));
  const double fade = toSeconds(sound.size()) / 6;
  fadeOut(sound.left, fade);
  fadeOut(sound.right, fade);
}

void addLeadIn(Stereo& sound) {
  for (Signal* channel : {&sound.left, &sound.right}) {
    channel->insert(channel->begin(), toSamples(0.005), 0.0F);
  }
}

}  // namespace isles::bake
