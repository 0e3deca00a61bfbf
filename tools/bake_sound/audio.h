// Sampled sound in memory, and the filter and the meter that the rest of the baker is built on.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace bake_sound {

/// Samples a second: the rate at which the game mixes.
inline constexpr int kRate = 44100;

/// One channel of sound; full scale is 1.
using Signal = std::vector<float>;

struct Stereo {
  Signal left;
  Signal right;

  size_t size() const { return left.size(); }
  void resize(size_t samples);
  void scale(double factor);
  /// Mixes `signal` in from sample `start` on, growing to hold it. `pan` is -1 (left) to 1 (right).
  void add(const Signal& signal, size_t start, double gain, double pan);
};

inline size_t to_samples(double seconds) {
  return static_cast<size_t>(std::llround(seconds * kRate));
}
inline double to_seconds(size_t samples) {
  return static_cast<double>(samples) / kRate;
}
inline double from_decibels(double decibels) {
  return std::pow(10.0, decibels / 20);
}
inline double from_semitones(double semitones) {
  return std::exp2(semitones / 12);
}

/// A two-pole state-variable filter, which stays stable while its frequency is swept.
class Filter {
 public:
  struct Output {
    double low;
    double band;
    double high;
  };

  explicit Filter(double hertz, double q = 0.707) : damping_(1 / q) { tune(hertz); }
  void tune(double hertz);
  Output step(double input);

 private:
  double damping_;
  double slope_ = 0;
  double band_state_ = 0;
  double low_state_ = 0;
};

void low_pass(Signal& signal, double hertz);
void high_pass(Signal& signal, double hertz);

/// Takes the last `seconds` of `signal` smoothly down to silence.
void fade_out(Signal& signal, double seconds);

/// The RMS amplitude of the loudest `window` seconds, weighted like the ear: deep bass counts for
/// less and treble for more.
double loudness(const Signal& signal, double window);
double loudness(const Stereo& sound, double window);

double peak(const Stereo& sound);

}  // namespace bake_sound
