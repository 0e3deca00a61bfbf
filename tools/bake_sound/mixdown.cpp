#include "mixdown.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "notes.h"
#include "programs.h"
#include "recipe.h"
#include "sampler.h"
#include "synthesis.h"

namespace bake_sound {
namespace {

namespace fs = std::filesystem;

// The seconds over which loudness is judged.
constexpr double kStrokeWindow = 0.05;
constexpr double kEffectWindow = 0.1;
constexpr double kMusicWindow = 2;

// How far a peak may stand above the level, in decibels.
constexpr double kEffectCrest = 12;
constexpr double kMusicCrest = 14;

/// Brings `signal` to loudness 1, so that a layer's gain says how loud it is heard, whatever made
/// it.
void normalise(Signal& signal, double window) {
  const double found = loudness(signal, window);
  if (found < 1e-7) throw std::runtime_error("the layer is silent");
  for (float& sample : signal) sample /= static_cast<float>(found);
}

/// Applies the options that colour any kind of layer.
void colour(Signal& signal, const Line& layer, double window) {
  if (const auto drive = static_cast<float>(layer.number("drive", 0, 0, 50)); drive > 0) {
    normalise(signal, window);
    for (float& sample : signal) sample = std::tanh(sample * drive);
  }
  if (const double hertz = layer.number("lowpass", 0, 20, 20000); hertz > 0)
    low_pass(signal, hertz);
  high_pass(signal, layer.number("highpass", 30, 20, 20000));
  normalise(signal, window);
}

/// Turns the sound down around each peak above `ceiling`: quickly before it, slowly after it.
void limit(Stereo& sound, double ceiling) {
  const size_t size = sound.size();
  std::vector<double> gains(size);
  for (size_t i = 0; i < size; ++i) {
    const double height = std::max(std::abs(sound.left[i]), std::abs(sound.right[i]));
    gains[i] = ceiling / std::max(height, ceiling);
  }
  // Each pass goes round twice, so that a loop's gain is as smooth at its seam as anywhere.
  const auto smooth = [&](double seconds) {
    double gain = 1;
    for (size_t i = 0; i < 2 * size; ++i) {
      gain = gains[i % size] = std::min(gains[i % size], gain + (1 - gain) / (seconds * kRate));
    }
  };
  smooth(0.02);
  std::ranges::reverse(gains);
  smooth(0.002);
  std::ranges::reverse(gains);
  for (size_t i = 0; i < size; ++i) {
    sound.left[i] *= static_cast<float>(gains[i]);
    sound.right[i] *= static_cast<float>(gains[i]);
  }
}

/// Lays what rings on after `length` over the beginning, where it is heard when the loop repeats.
void fold_into_loop(Stereo& sound, size_t length) {
  for (Signal* channel : {&sound.left, &sound.right}) {
    for (size_t i = length; i < channel->size(); ++i) (*channel)[i % length] += (*channel)[i];
  }
  sound.resize(length);
}

/// Cuts off the tail that nobody would hear, for it would keep one of the game's channels busy.
void trim_tail(Stereo& sound) {
  const double audible = peak(sound) * from_decibels(-48);
  size_t end = sound.size();
  while (std::max(std::abs(sound.left[end - 1]), std::abs(sound.right[end - 1])) < audible) --end;
  sound.resize(end + to_samples(0.02));
  const double fade = to_seconds(sound.size()) / 6;
  fade_out(sound.left, fade);
  fade_out(sound.right, fade);
}

/// An mp3 smears a sharp attack a little way ahead of itself. With no silence there to take it, the
/// file would begin with a click.
void add_lead_in(Stereo& sound) {
  for (Signal* channel : {&sound.left, &sound.right})
    channel->insert(channel->begin(), to_samples(0.005), 0.0f);
}

class Mixdown {
 public:
  Mixdown(fs::path recipe, fs::path sound_font)
      : recipe_(std::move(recipe)), sound_font_(std::move(sound_font)) {}

  void read(const Line& line) {
    if (line.keyword() == "level") {
      level_ = parse_number(line.argument(0), -60, -15);
    } else if (line.keyword() == "loop") {
      loop_ = parse_number(line.argument(0), 1, 600);
    } else if (line.keyword() == "room") {
      room_size_ = parse_number(line.argument(0), 1, 100);
      room_gain_ = line.number("gain", -14);
    } else {
      add_layer(line);
    }
    line.reject_unread();
  }

  Stereo finish() && {
    if (!level_) throw std::runtime_error("the recipe sets no level");
    if (mix_.size() == 0) throw std::runtime_error("the recipe has no layer");
    if (room_size_) add_room();
    if (loop_) {
      fold_into_loop(mix_, to_samples(*loop_));
    } else {
      trim_tail(mix_);
      add_lead_in(mix_);
    }
    mix_.scale(from_decibels(*level_) / loudness(mix_, window()));
    limit(mix_, from_decibels(*level_ + (loop_ ? kMusicCrest : kEffectCrest)));
    return std::move(mix_);
  }

 private:
  double window() const { return loop_ ? kMusicWindow : kEffectWindow; }

  void add_layer(const Line& layer) {
    const double at = layer.number("at", 0, 0, 600);
    const double gain = layer.number("gain", 0);
    const double pan = layer.number("pan", 0, -1, 1);
    const double shift = layer.number("shift", 0);
    const auto times = static_cast<int>(layer.number("times", 1, 1, 1000));
    const double every = layer.number("every", 0.1, 0, 600);
    const double step = layer.number("step", 0);
    const double fade = layer.number("fade", 0);
    const double scatter = layer.number("scatter", 0, 0, 1);
    const double detune = layer.number("detune", 0, 0, 24);
    // Each layer has its own seed, so that editing one leaves the others as they were.
    Random random(++layers_);
    for (int i = 0; i < times; ++i) {
      Signal stroke = render(layer, shift + i * step + detune * random.next(), random);
      colour(stroke, layer, layer.keyword() == "part" ? kMusicWindow : kStrokeWindow);
      const double lateness = i == 0 ? 0 : scatter * random.next() / 2;
      const double softness = 6 * scatter * std::abs(random.next());
      const double stray = 0.6 * scatter * random.next();
      mix_.add(stroke, to_samples(at + (i + lateness) * every),
               from_decibels(gain - i * fade - softness), pan + stray);
    }
  }

  Signal render(const Line& layer, double semitones, Random& random) {
    if (layer.keyword() == "play") return render_phrase(layer, semitones);
    if (layer.keyword() == "part") return render_part(layer, semitones);
    return synthesise(layer, semitones, random);
  }

  Signal render_phrase(const Line& layer, double semitones) {
    const std::vector<Note> notes = parse_phrase(
        layer.argument(1), layer.number("beat", 0.1, 0.005, 60), layer.number("ring", 0, 0, 10));
    Signal signal = sampler().play(layer.argument(0), notes, semitones);
    if (const double length = layer.number("len", 0, 0.01, 120); length > 0) {
      signal.resize(to_samples(length));
      fade_out(signal, length * 0.7);
    }
    return signal;
  }

  Signal render_part(const Line& layer, double semitones) {
    const ScratchFolder scratch;
    const auto voice = static_cast<int>(parse_number(layer.argument(1), 1, 15));
    const std::vector<Note> notes =
        read_score(fs::path(recipe_).replace_extension(".abc"), voice, scratch.file("score.mid"));
    if (loop_ &&
        std::ranges::any_of(notes, [&](const Note& note) { return note.start > *loop_; })) {
      throw std::runtime_error("the voice is longer than the loop");
    }
    return sampler().play(layer.argument(0), notes, semitones);
  }

  Sampler& sampler() {
    if (!sampler_) sampler_.emplace(sound_font_);
    return *sampler_;
  }

  void add_room() {
    const Stereo echo = reverberation(mix_, *room_size_);
    const double gain =
        from_decibels(room_gain_) * loudness(mix_, kMusicWindow) / loudness(echo, kMusicWindow);
    mix_.add(echo.left, 0, gain, -1);
    mix_.add(echo.right, 0, gain, 1);
  }

  fs::path recipe_;
  fs::path sound_font_;
  std::optional<Sampler> sampler_;
  Stereo mix_;
  uint32_t layers_ = 0;
  std::optional<double> level_;
  std::optional<double> loop_;
  std::optional<double> room_size_;
  double room_gain_ = 0;
};

}  // namespace

Stereo mix_down(const fs::path& recipe, const fs::path& sound_font) {
  Mixdown mixdown(recipe, sound_font);
  for (const Line& line : read_recipe(recipe)) {
    try {
      mixdown.read(line);
    } catch (const std::exception& error) {
      throw std::runtime_error("line " + std::to_string(line.line_number()) + ": " + error.what());
    }
  }
  return std::move(mixdown).finish();
}

}  // namespace bake_sound
