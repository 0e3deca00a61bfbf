#include "bake_sound/synthesis.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace isles::bake {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

/// Where a stroke has got to.
struct Moment {
  double progress;  ///< 0 at its start, 1 at its end.
  double hertz;
};

/// Gives a stroke's samples one after another.
using Source = std::function<double(Moment)>;

/// Slides through `points` by equal musical steps as `progress` goes from 0 to 1.
double glide(const std::vector<double>& points, double progress) {
  const double position = progress * static_cast<double>(points.size() - 1);
  const auto index = static_cast<std::size_t>(position);
  if (index + 1 >= points.size()) return points.back();
  return points[index] *
         std::pow(points[index + 1] / points[index], position - std::floor(position));
}

/// Swells for `attack`, stays for `hold`, then dies away to reach silence at `length`.
struct Envelope {
  double attack;
  double hold;
  double length;

  double at(double time) const {
    if (time < attack) return std::pow(std::sin(kTurn / 4 * time / attack), 2);
    if (time <= attack + hold) return 1;
    const double decayed = (time - attack - hold) / (length - attack - hold);
    return std::exp(-3 * decayed) * (1 - decayed);
  }
};

/// A sawtooth with its edge rounded over two samples, so that it does not alias.
class Sawtooth {
 public:
  double step(double hertz) {
    const double stride = hertz / kRate;
    phase_ = std::fmod(phase_ + stride, 1.0);
    double value = 2 * phase_ - 1;
    if (phase_ < stride) value += std::pow(1 - phase_ / stride, 2);
    if (phase_ > 1 - stride) value -= std::pow(1 + (phase_ - 1) / stride, 2);
    return value;
  }

 private:
  double phase_ = 0;
};

/// A sine at `ratio` times the pitch; `damping` makes it die sooner than the stroke.
struct Partial {
  double ratio;
  double amplitude;
  double damping;
};

Source partials(std::vector<Partial> series) {
  return [series = std::move(series), phase = 0.0](Moment now) mutable {
    phase += kTurn * now.hertz / kRate;
    double sum = 0;
    for (const auto& [ratio, amplitude, damping] : series) {
      if (now.hertz * ratio > 16000) continue;
      sum += amplitude * std::exp(-damping * now.progress) * std::sin(phase * ratio);
    }
    return sum;
  };
}

Source noise(double q, Random& random) {
  // The second filter takes off the hiss that one band-pass lets through above its band.
  return [&random, band = Filter(1000, q), top = Filter(1000)](Moment now) mutable {
    band.tune(now.hertz);
    top.tune(now.hertz * 3);
    return top.step(band.step(random.next()).band).low / std::sqrt(now.hertz);
  };
}

/// The first three resonances of a man's throat, in hertz.
std::array<double, 3> formants(const std::string& vowel) {
  if (vowel == "a") return {730, 1150, 2500};
  if (vowel == "e") return {530, 1800, 2500};
  if (vowel == "i") return {300, 2200, 3000};
  if (vowel == "o") return {500, 850, 2450};
  if (vowel == "u") return {320, 750, 2300};
  throw std::runtime_error("'" + vowel + "' is not one of the vowels a, e, i, o, u");
}

/// A buzzing throat behind a moving mouth. Roughness unsteadies the pitch and adds breath.
Source voice(const Line& layer, Random& random) {
  const double size = layer.number("size", 1, 0.2, 4);
  const double rough = layer.number("rough", 0.2, 0, 1);
  std::array<std::vector<double>, 3> paths;
  for (const std::string& vowel : split(layer.text("vowel", "a"), '>')) {
    for (std::size_t i = 0; i < paths.size(); ++i) paths[i].push_back(formants(vowel)[i] / size);
  }
  return
      [&random, rough, paths, throat = Sawtooth(), waver = Filter(70),
       mouth = std::array{Filter(1000, 6), Filter(1000, 8), Filter(1000, 10)}](Moment now) mutable {
        const double unsteadiness = rough * 30 * waver.step(random.next()).low;
        const double air =
            throat.step(now.hertz * fromSemitones(3 * unsteadiness)) + 0.8 * rough * random.next();
        double sum = 0;
        for (std::size_t i = 0; i < mouth.size(); ++i) {
          mouth[i].tune(glide(paths[i], now.progress));
          sum += mouth[i].step(air).band;
        }
        return sum;
      };
}

Source makeSource(const Line& layer, Random& random) {
  const std::string& kind = layer.keyword();
  if (kind == "tone") return partials({{1, 1, 0}});
  if (kind == "buzz") return [saw = Sawtooth()](Moment now) mutable { return saw.step(now.hertz); };
  if (kind == "noise") return noise(layer.number("q", 1, 0.1, 100), random);
  if (kind == "voice") return voice(layer, random);
  if (kind == "wood") {
    return partials({{1, 1, 0}, {1.58, 0.6, 3}, {2.57, 0.6, 6}, {4.1, 0.4, 12}, {6.3, 0.25, 20}});
  }
  if (kind == "metal") {
    // The close pairs beat against each other, which is the shimmer of a struck plate.
    return partials({{1, 1, 0},
                     {1.007, 0.5, 0},
                     {1.51, 0.6, 1},
                     {2.32, 0.7, 1.5},
                     {2.34, 0.4, 1.5},
                     {2.76, 0.5, 2},
                     {3.93, 0.4, 4},
                     {5.4, 0.3, 6},
                     {6.81, 0.2, 9}});
  }
  throw std::runtime_error("unknown keyword '" + kind + "'");
}

}  // namespace

Signal synthesise(const Line& layer, double semitones, Random& random) {
  const Source source = makeSource(layer, random);
  std::vector<double> pitches;
  for (const std::string& pitch : split(layer.argument(0), '>')) {
    pitches.push_back(parseNumber(pitch, 10, 16000));
  }
  const double length = layer.number("len", 0.2, 0.004, 120);
  const double attack = layer.number("attack", 0.0015, 0.0005, length);
  const Envelope envelope{attack, layer.number("hold", 0, 0, length - attack), length};
  const double wobbleRate = layer.number("rate", 6, 0, 500);
  const double vibrato = layer.number("vibrato", 0, 0, 24);
  const double tremolo = layer.number("tremolo", 0, 0, 1);

  Signal stroke(toSamples(length));
  for (std::size_t i = 0; i < stroke.size(); ++i) {
    const double time = toSeconds(i);
    const double progress = time / length;
    const double wobble = std::sin(kTurn * wobbleRate * time);
    const double hertz = glide(pitches, progress) * fromSemitones(semitones + vibrato * wobble);
    const double amplitude = envelope.at(time) * (1 - tremolo * (1 - wobble) / 2);
    stroke[i] = static_cast<float>(amplitude * source({progress, hertz}));
  }
  return stroke;
}

}  // namespace isles::bake
