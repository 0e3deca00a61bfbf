// Notes for the sampler, from a recipe's own short notation or from an ABC score.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake_sound {

struct Note {
  double start;  ///< Seconds.
  double end;
  int key;  ///< MIDI numbering: 60 is C4, middle C.
  int velocity;
};

/// Reads a phrase such as `D4:1.5,r,F#4+A4:2`: steps of notes or rests, each one beat long unless
/// it says otherwise. A beat lasts `beat` seconds; each note sounds on for `ring` after its step.
std::vector<Note> parse_phrase(const std::string& phrase, double beat, double ring);

/// The notes of voice number `voice` of an ABC score that has one tempo. Whatever abc2midi warns
/// of, such as a bar of the wrong length, is an error. Overwrites the file `scratch`.
std::vector<Note> read_score(const std::filesystem::path& score, int voice,
                             const std::filesystem::path& scratch);

}  // namespace bake_sound
