#include "bake_sound/sampler.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace isles::bake {
namespace {

constexpr int kChannel = 0;
constexpr int kDrumBank = 128;
constexpr int kStandardKit = 0;
constexpr int kOrchestraKit = 48;

struct Instrument {
  std::string_view name;
  int bank;
  int program;
  /// A piece of a drum kit plays this key, whatever note is written.
  std::optional<int> key = std::nullopt;
  /// Scales the time in which a note dies once let go; the font's own smears a fast passage.
  double release = 1;
};

constexpr Instrument kInstruments[] = {
    {"celesta", 0, 8},
    {"glockenspiel", 0, 9},
    {"vibraphone", 0, 11},
    {"marimba", 0, 12},
    {"xylophone", 0, 13},
    {"bells", 0, 14},
    {"dulcimer", 0, 15},
    {"lute", 0, 24},
    {"plucked_bass", 0, 32},
    {.name = "fiddle", .bank = 0, .program = 40, .release = 0.4},
    {"cello", 0, 42},
    {"contrabass", 0, 43},
    {"tremolo_strings", 0, 44},
    {"pizzicato", 0, 45},
    {"harp", 0, 46},
    {"timpani", 0, 47},
    {"strings", 0, 48},
    {.name = "short_strings", .bank = 0, .program = 48, .release = 0.25},
    {"slow_strings", 0, 49},
    {"choir", 0, 52},
    {"trumpet", 0, 56},
    {"trombone", 0, 57},
    {"horn", 0, 60},
    {"brass", 0, 61},
    {"oboe", 0, 68},
    {"flute", 0, 73},
    {"pan_flute", 0, 75},
    {"taiko", 0, 116},
    {"tom", 0, 117},
    {"seashore", 0, 122},
    {"gunshot", 0, 127},
    {"bass_drum", kDrumBank, kOrchestraKit, 36},
    {"snare", kDrumBank, kOrchestraKit, 38},
    {"cymbal", kDrumBank, kOrchestraKit, 57},
    {"tambourine", kDrumBank, kStandardKit, 54},
    {"shaker", kDrumBank, kStandardKit, 82},
    {"chimes", kDrumBank, kStandardKit, 84},
};

const Instrument& findInstrument(const std::string& name) {
  const auto* found = std::ranges::find(kInstruments, name, &Instrument::name);
  if (found == std::end(kInstruments)) {
    throw std::runtime_error("unknown instrument '" + name + "'");
  }
  return *found;
}

/// A key going down or, with velocity 0, coming up.
struct KeyEvent {
  std::size_t sample;
  int velocity;
  int key;

  /// In time, and a release before a press at the same moment.
  // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the generated comparison with 0.
  auto operator<=>(const KeyEvent&) const = default;
};

}  // namespace

Sampler::Sampler(const std::filesystem::path& soundFont)
    : settings_(new_fluid_settings(), delete_fluid_settings), synth_(nullptr, delete_fluid_synth) {
  fluid_settings_setnum(settings_.get(), "synth.sample-rate", kRate);
  fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
  fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
  // The font is 140 MB, of which a sound needs a few instruments.
  fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings_.get(), "synth.lock-memory", 0);
  synth_.reset(new_fluid_synth(settings_.get()));
  if (synth_) fontId_ = fluid_synth_sfload(synth_.get(), soundFont.c_str(), 0);
  if (fontId_ == FLUID_FAILED) throw std::runtime_error("cannot load " + soundFont.string());
}

Signal Sampler::play(const std::string& instrument, const std::vector<Note>& notes,
                     double semitones) {
  const Instrument& chosen = findInstrument(instrument);
  if (fluid_synth_program_select(synth_.get(), kChannel, fontId_, chosen.bank, chosen.program) ==
      FLUID_FAILED) {
    throw std::runtime_error("the sound font has no " + instrument);
  }
  // Whole semitones move the key, so that each note gets the sample recorded nearest to it.
  const int keysUp = chosen.key ? 0 : static_cast<int>(std::lround(semitones));
  fluid_synth_set_gen(synth_.get(), kChannel, GEN_FINETUNE,
                      static_cast<float>(100 * (semitones - keysUp)));
  fluid_synth_set_gen(synth_.get(), kChannel, GEN_VOLENVRELEASE,
                      static_cast<float>(1200 * std::log2(chosen.release)));

  std::vector<KeyEvent> events;
  for (const Note& note : notes) {
    const int key = chosen.key.value_or(note.key + keysUp);
    events.push_back({toSamples(note.start), note.velocity, key});
    events.push_back({toSamples(note.end), 0, key});
  }
  std::ranges::sort(events);

  Signal signal;
  for (const KeyEvent& event : events) {
    renderUntil(signal, event.sample);
    fluid_synth_noteon(synth_.get(), kChannel, event.key, event.velocity);
  }
  const std::size_t latestEnd = signal.size() + toSamples(4);
  do {
    renderUntil(signal, signal.size() + toSamples(0.1));
  } while (fluid_synth_get_active_voice_count(synth_.get()) > 0 && signal.size() < latestEnd);
  fadeOut(signal, 0.1);

  // Nothing of these notes may ring into the next call.
  fluid_synth_all_sounds_off(synth_.get(), kChannel);
  Signal discarded;
  renderUntil(discarded, toSamples(0.01));
  return signal;
}

void Sampler::renderUntil(Signal& signal, std::size_t end) {
  if (end <= signal.size()) return;
  Stereo block;
  block.resize(end - signal.size());
  fluid_synth_write_float(synth_.get(), static_cast<int>(block.size()), block.left.data(), 0, 1,
                          block.right.data(), 0, 1);
  for (std::size_t i = 0; i < block.size(); ++i) signal.push_back(block.left[i] + block.right[i]);
}

}  // namespace isles::bake
