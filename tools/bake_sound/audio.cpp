/*
 * Does the sample arithmetic that mixing and mastering share: summing signals into a stereo pair,
 * filtering, fading and measuring. The two stereo channels are kept at one length, since size()
 * looks at the left alone. The low and high pass and the loudness meter all run the same Filter
 * one sample at a time, and its two state variables carry over from each step to the next.
 */
#include "bake_sound/audio.h"

#include <algorithm>
#include <numbers>

namespace isles::bake {

using std::numbers::pi;

void Stereo::resize(std::size_t samples) {
  left.resize(samples);
  right.resize(samples);
}

void Stereo::scale(double factor) {
  for (Signal* channel : {&left, &right}) {
    for (float& sample : *channel) sample *= static_cast<float>(factor);
  }
}

void Stereo::add(const Signal& signal, std::size_t start, double gain, double pan) {
  // The mix grows but never shrinks, so a short signal laid early cuts nothing off.
  resize(std::max(size(), start + signal.size()));
  // Pan becomes an angle from 0 to a quarter turn, so the squares of the two gains always sum to
  // the square of `gain`. In the centre each side gets 0.707 of it.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * pi / 4;
  const auto leftGain = static_cast<float>(gain * std::cos(angle));
  const auto rightGain = static_cast<float>(gain * std::sin(angle));
  for (std::size_t i = 0; i < signal.size(); ++i) {
    left[start + i] += signal[i] * leftGain;
    right[start + i] += signal[i] * rightGain;
  }
}

void Filter::tune(double hertz) {
  // The tangent runs to infinity at half the sample rate, so the frequency is held to 0.45 of the
  // rate, 19845 Hz.
  slope_ = std::tan(pi * std::min(hertz / kRate, 0.45));
}

Filter::Output Filter::step(double input) {
  // The three outputs depend on one another within the same sample. Solving for the high one first
  // lets the other two follow directly.
  const double high =
      (input - (damping_ + slope_) * bandState_ - lowState_) / (1 + slope_ * (damping_ + slope_));
  const double band = slope_ * high + bandState_;
  const double low = slope_ * band + lowState_;
  bandState_ = band + slope_ * high;
  lowState_ = low + slope_ * band;
  // Left alone, a silent stretch decays into denormal numbers, which are very slow.
  if (std::abs(bandState_) + std::abs(lowState_) < 1e-20) bandState_ = lowState_ = 0;
  return {low, band * damping_, high};
}

void lowPass(Signal& signal, double hertz) {
  Filter filter(hertz);
  for (float& sample : signal) sample = static_cast<float>(filter.step(sample).low);
}

void highPass(Signal& signal, double hertz) {
  Filter filter(hertz);
  for (float& sample : signal) sample = static_cast<float>(filter.step(sample).high);
}

void fadeOut(Signal& signal, double seconds) {
  const std::size_t length = std::min(toSamples(seconds), signal.size());
  for (std::size_t i = 0; i < length; ++i) {
    // Counts back from the end: the last sample is multiplied by 0, the one halfway through the
    // fade by 0.5.
    const double remaining = static_cast<double>(i) / static_cast<double>(length);
    signal[signal.size() - 1 - i] *= static_cast<float>((1 - std::cos(pi * remaining)) / 2);
  }
}

double loudness(const Signal& signal, double window) {
  Filter bassCut(70, 0.5);
  Filter treble(1500, 0.5);
  const std::size_t length = toSamples(window);
  std::vector<double> recent(length);
  double energy = 0;
  double most = 0;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double withoutBass = bassCut.step(signal[i]).high;
    const Filter::Output split = treble.step(withoutBass);
    const double weighted = withoutBass + 0.58 * split.high + 0.25 * split.band;
    // A ring of the last `length` squares. Swapping the oldest for the newest keeps the sum
    // current without adding up the window again.
    double& oldest = recent[i % length];
    energy += weighted * weighted - oldest;
    oldest = weighted * weighted;
    most = std::max(most, energy);
  }
  // Divides by the whole window even when the signal is shorter, so a brief sound measures
  // quieter.
  return std::sqrt(most / static_cast<double>(length));
}

double loudness(const Stereo& sound, double window) {
  // The root mean square of both sides: two equal channels measure the same as one.
  return std::hypot(loudness(sound.left, window), loudness(sound.right, window)) /
         std::numbers::sqrt2;
}

double peak(const Stereo& sound) {
  float most = 0;
  for (const Signal* channel : {&sound.left, &sound.right}) {
    for (const float sample : *channel) most = std::max(most, std::abs(sample));
  }
  return most;
}

}  // namespace isles::bake
