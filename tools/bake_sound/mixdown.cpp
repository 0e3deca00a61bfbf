/*
 * Reads a recipe line by line into one growing stereo mix, then finishes it. Settings such as
 * level, loop and room are only stored as they are met, while a layer is rendered, coloured to a
 * known loudness and added straight away, once for each of its strokes. When the lines run out,
 * the room is added, the ends are treated, and the level and the limiter come last.
 */
#include "bake_sound/mixdown.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "bake_sound/mastering.h"
#include "bake_sound/notes.h"
#include "bake_sound/programs.h"
#include "bake_sound/recipe.h"
#include "bake_sound/sampler.h"
#include "bake_sound/synthesis.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;

// The seconds over which loudness is judged.
constexpr double kStrokeWindow = 0.05;
constexpr double kEffectWindow = 0.1;
// Also used to level each `part` layer, whose strokes are whole voices and not single hits.
constexpr double kMusicWindow = 2;

// How far a peak may stand above the level, in decibels.
constexpr double kEffectCrest = 12;
constexpr double kMusicCrest = 14;

/// Brings `signal` to loudness 1, so that a layer's gain says how loud it is heard, whatever made
/// it.
void normalise(Signal& signal, double window) {
  const double found = loudness(signal, window);
  // Scaling up something this faint would only blow up rounding noise, or divide by zero.
  if (found < 1e-7) throw std::runtime_error("the layer is silent");
  for (float& sample : signal) sample /= static_cast<float>(found);
}

/// Applies the options that colour any kind of layer.
void colour(Signal& signal, const Line& layer, double window) {
  if (const auto drive = static_cast<float>(layer.number("drive", 0, 0, 50)); drive > 0) {
    // tanh distorts more the louder its input, so the signal is levelled first to make a given
    // drive sound alike on every source.
    normalise(signal, window);
    for (float& sample : signal) sample = std::tanh(sample * drive);
  }
  // The range applies only to a value that the recipe gives. The fallback of 0 lies outside it and
  // means no filter.
  if (const double hertz = layer.number("lowpass", 0, 20, 20000); hertz > 0) {
    lowPass(signal, hertz);
  }
  // Runs even when not asked for: at its default of 30 Hz it removes any constant offset and
  // rumble.
  highPass(signal, layer.number("highpass", 30, 20, 20000));
  // The steps above change the loudness, so it is set again for the layer's gain to hold.
  normalise(signal, window);
}

// Fed with read() for each line, then used up by a single finish(), which moves the mix out and so
// can only be called on an rvalue.
class Mixdown {
 public:
  Mixdown(fs::path recipe, fs::path soundFont)
      : recipe_(std::move(recipe)), soundFont_(std::move(soundFont)) {}

  void read(const Line& line) {
    if (line.keyword() == "level") {
      level_ = parseNumber(line.argument(0), -60, -15);
    } else if (line.keyword() == "loop") {
      loop_ = parseNumber(line.argument(0), 1, 600);
    } else if (line.keyword() == "room") {
      roomSize_ = parseNumber(line.argument(0), 1, 100);
      roomGain_ = line.number("gain", -14);
    } else {
      // Any other keyword is taken for a layer, and its renderer decides what it means.
      addLayer(line);
    }
    // Has to come last: by now every argument and option that the line may hold has been asked
    // for.
    line.rejectUnread();
  }

  Stereo finish() && {
    if (!level_) throw std::runtime_error("the recipe sets no level");
    if (mix_.size() == 0) throw std::runtime_error("the recipe has no layer");
    // The echo goes in before the ends are treated, so that its tail is folded into the loop or
    // trimmed along with the rest.
    if (roomSize_) addRoom();
    if (loop_) {
      foldIntoLoop(mix_, toSamples(*loop_));
    } else {
      trimTail(mix_);
      addLeadIn(mix_);
    }
    // Measured after the ends are settled, since folding and trimming both alter what is heard.
    mix_.scale(fromDecibels(*level_) / loudness(mix_, window()));
    // An effect at level -20 may peak at -8 dB. The highest level, -15, still leaves music peaking
    // at -1 dB, below full scale.
    limit(mix_, fromDecibels(*level_ + (loop_ ? kMusicCrest : kEffectCrest)));
    return std::move(mix_);
  }

 private:
  double window() const { return loop_ ? kMusicWindow : kEffectWindow; }

  void addLayer(const Line& layer) {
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
      // With shift=1 and step=2 the third stroke is raised by 1 + 2 * 2 = 5 semitones. The draws
      // from `random` follow a fixed order, and changing it changes how existing recipes sound.
      Signal stroke = render(layer, shift + i * step + detune * random.next(), random);
      colour(stroke, layer, layer.keyword() == "part" ? kMusicWindow : kStrokeWindow);
      // The first stroke is never moved, so the layer begins exactly at `at`.
      const double lateness = i == 0 ? 0 : scatter * random.next() / 2;
      const double softness = 6 * scatter * std::abs(random.next());
      const double stray = 0.6 * scatter * random.next();
      // With gain=-6 and fade=3 the third stroke comes in at -12 dB. A stray that carries the pan
      // past either side is clamped by add().
      mix_.add(stroke, toSamples(at + (i + lateness) * every),
               fromDecibels(gain - i * fade - softness), pan + stray);
    }
  }

  Signal render(const Line& layer, double semitones, Random& random) {
    if (layer.keyword() == "play") return renderPhrase(layer, semitones);
    if (layer.keyword() == "part") return renderPart(layer, semitones);
    return synthesise(layer, semitones, random);
  }

  Signal renderPhrase(const Line& layer, double semitones) {
    const std::vector<Note> notes = parsePhrase(
        layer.argument(1), layer.number("beat", 0.1, 0.005, 60), layer.number("ring", 0, 0, 10));
    Signal signal = sampler().play(layer.argument(0), notes, semitones);
    if (const double length = layer.number("len", 0, 0.01, 120); length > 0) {
      // Cuts or pads to exactly `len`; the fade then covers the last 70 percent.
      signal.resize(toSamples(length));
      fadeOut(signal, length * 0.7);
    }
    return signal;
  }

  Signal renderPart(const Line& layer, double semitones) {
    const auto voice = static_cast<int>(parseNumber(layer.argument(1), 1, 15));
    // The score lies beside the recipe under the same name, with the extension .abc.
    const std::vector<Note> notes = readScore(fs::path(recipe_).replace_extension(".abc"), voice);
    // Only the start of a note counts: one that rings on past the end is folded over the
    // beginning.
    if (loop_ &&
        std::ranges::any_of(notes, [&](const Note& note) { return note.start > *loop_; })) {
      throw std::runtime_error("the voice is longer than the loop");
    }
    return sampler().play(layer.argument(0), notes, semitones);
  }

  Sampler& sampler() {
    // Built at the first layer that needs it and kept for the rest, so a purely synthesised recipe
    // never opens the sound font.
    if (!sampler_) sampler_.emplace(soundFont_);
    return *sampler_;
  }

  void addRoom() {
    const Stereo echo = reverberation(mix_, *roomSize_);
    // Dividing by the echo's own loudness makes the room's gain relative to the dry mix: -14 puts
    // the echo at about a fifth of it.
    const double gain =
        fromDecibels(roomGain_) * loudness(mix_, kMusicWindow) / loudness(echo, kMusicWindow);
    mix_.add(echo.left, 0, gain, -1);
    mix_.add(echo.right, 0, gain, 1);
  }

  fs::path recipe_;
  fs::path soundFont_;
  std::optional<Sampler> sampler_;
  Stereo mix_;
  // Counts layers in the order of the recipe, so a layer put in before others gives those new
  // seeds.
  std::uint32_t layers_ = 0;
  std::optional<double> level_;
  std::optional<double> loop_;
  std::optional<double> roomSize_;
  double roomGain_ = 0;
};

}  // namespace

Stereo mixDown(const fs::path& recipe, const fs::path& soundFont) {
  Mixdown mixdown(recipe, soundFont);
  for (const Line& line : readRecipe(recipe)) {
    try {
      mixdown.read(line);
    } catch (const std::exception& error) {
      // Adds the line number to whatever went wrong below. Faults found in finish() belong to no
      // single line and go without one.
      throw std::runtime_error("line " + std::to_string(line.lineNumber()) + ": " + error.what());
    }
  }
  return std::move(mixdown).finish();
}

}  // namespace isles::bake
