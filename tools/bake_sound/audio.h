#pragma once

// Sampled sound in memory, and the filter and the meter that the rest of the baker is built on.

#include <cmath>
#include <cstddef>
#include <vector>

namespace isles::bake {

/// Samples a second: the rate at which the game mixes.
constexpr int kRate = 44100;

/// One channel of sound; full scale is 1.
using Signal = std::vector<float>;

struct Stereo {
  Signal left;
  Signal right;

  std::size_t size() const { return left.size(); }
  void resize(std::size_t samples);
  void scale(double factor);
  /// Mixes `signal` in from sample `start` on, growing to hold it. `pan` is -1 (left) to 1 (right).
  void add(const Signal& signal, std::size_t start, double gain, double pan);
};

inline std::size_t toSamples(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * kRate));
}
inline double toSeconds(std::size_t samples) {
  return static_cast<double>(samples) / kRate;
}
inline double fromDecibels(double decibels) {
  return std::pow(10.0, decibels / 20);
}
inline double fromSemitones(double semitones) {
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
  double bandState_ = 0;
  double lowState_ = 0;
};

void lowPass(Signal& signal, double hertz);
void highPass(Signal& signal, double hertz);

/// Takes the last `seconds` of `signal` smoothly down to silence.
void fadeOut(Signal& signal, double seconds);

/// The RMS amplitude of the loudest `window` seconds, weighted like the ear: deep bass counts for
/// less and treble for more.
double loudness(const Signal& signal, double window);
double loudness(const Stereo& sound, double window);

double peak(const Stereo& sound);

}  // namespace isles::bake
