// Plays notes on the instruments of a General MIDI sound font, through FluidSynth.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "audio.h"
#include "notes.h"

namespace bake_sound {

class Sampler {
 public:
  explicit Sampler(const std::filesystem::path& sound_font);

  /// The dry sound of `notes`, `semitones` higher than written, until the last has died away.
  /// `instrument` is a name from the table in sampler.cpp.
  Signal play(const std::string& instrument, const std::vector<Note>& notes, double semitones);

 private:
  void render_until(Signal& signal, size_t end);

  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings_;
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth_;
  int font_id_ = FLUID_FAILED;
};

}  // namespace bake_sound
