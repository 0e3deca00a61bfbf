#pragma once

// Notes for the sampler, from a recipe's own short notation or from an ABC score.

#include <filesystem>
#include <string>
#include <vector>

namespace isles::bake {

struct Note {
  double start;  ///< Seconds.
  double end;
  int key;  ///< MIDI numbering: 60 is C4, middle C.
  int velocity;
};

/// Reads a phrase such as `D4:1.5,r,F#4+A4:2`: steps of notes or rests, each one beat long unless
/// it says otherwise. A beat lasts `beat` seconds; each note sounds on for `ring` after its step.
std::vector<Note> parsePhrase(const std::string& phrase, double beat, double ring);

/// The notes of voice number `voice` of an ABC score that has one tempo. Whatever abc2midi warns
/// of, such as a bar of the wrong length, is an error.
std::vector<Note> readScore(const std::filesystem::path& score, int voice);

}  // namespace isles::bake
