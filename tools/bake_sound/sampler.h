#pragma once

// Plays notes on the instruments of a General MIDI sound font, through FluidSynth.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "bake_sound/audio.h"
#include "bake_sound/notes.h"

namespace isles::bake {

class Sampler {
 public:
  explicit Sampler(const std::filesystem::path& soundFont);

  /// The dry sound of `notes`, `semitones` higher than written, until the last has died away.
  /// `instrument` is a name from the table in sampler.cpp.
  Signal play(const std::string& instrument, const std::vector<Note>& notes, double semitones);

 private:
  void renderUntil(Signal& signal, std::size_t end);

  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings_;
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth_;
  int fontId_ = FLUID_FAILED;
};

}  // namespace isles::bake
