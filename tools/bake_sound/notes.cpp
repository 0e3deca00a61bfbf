#include "notes.h"

#include <map>
#include <stdexcept>
#include <string_view>

#include "programs.h"
#include "recipe.h"

namespace bake_sound {
namespace {

int parse_key(const std::string& name) {
  constexpr std::string_view kLetters = "C D EF G A B";
  const size_t semitone = name.size() < 2 ? std::string::npos : kLetters.find(name[0]);
  if (semitone == std::string::npos) throw std::runtime_error("'" + name + "' is not a note");
  const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
  const auto octave = static_cast<int>(parse_number(name.substr(accidental == 0 ? 1 : 2), 0, 8));
  return 12 * (octave + 1) + static_cast<int>(semitone) + accidental;
}

/// Reads the MIDI files that abc2midi writes: the tempo in track 0, then one track for each voice.
class MidiReader {
 public:
  explicit MidiReader(std::string_view bytes) : bytes_(bytes) {
    position_ = 10;  // Past the header's tag, size and format.
    tracks_ = fixed(2);
    ticks_per_beat_ = fixed(2);
  }

  std::vector<Note> read_voice(int voice) {
    if (voice >= tracks_) throw std::runtime_error("the score has no such voice");
    for (int track = 0; track < voice; ++track) read_track();
    return read_track();
  }

 private:
  int byte() { return static_cast<unsigned char>(bytes_.at(position_++)); }

  int fixed(int size) {
    int value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | byte();
    return value;
  }

  int variable() {
    for (int value = 0;;) {
      const int next = byte();
      value = value << 7 | (next & 0x7F);
      if (next < 0x80) return value;
    }
  }

  void read_meta_event() {
    constexpr int kTempo = 0x51;
    const int type = byte();
    const int size = variable();
    if (type == kTempo) {
      seconds_per_beat_ = fixed(size) / 1e6;
    } else {
      position_ += static_cast<size_t>(size);
    }
  }

  std::vector<Note> read_track() {
    enum Command { kNoteOff = 0x8, kNoteOn = 0x9, kProgram = 0xC, kPressure = 0xD, kMeta = 0xF };
    position_ += 4;  // The track's tag.
    const auto size = static_cast<size_t>(fixed(4));
    const size_t end = position_ + size;
    std::vector<Note> notes;
    std::map<int, size_t> latest_of_key;
    for (int ticks = 0; position_ < end;) {
      ticks += variable();
      const double time = seconds_per_beat_ * ticks / ticks_per_beat_;
      const int command = byte() >> 4;
      if (command == kMeta) {
        read_meta_event();
        continue;
      }
      const int key = byte();
      if (command == kProgram || command == kPressure) continue;
      const int velocity = byte();
      if (command == kNoteOn) {
        latest_of_key[key] = notes.size();
        notes.push_back({time, time, key, velocity});
      } else if (command == kNoteOff) {
        notes[latest_of_key.at(key)].end = time;
      }
    }
    return notes;
  }

  std::string_view bytes_;
  size_t position_ = 0;
  int tracks_ = 0;
  int ticks_per_beat_ = 0;
  double seconds_per_beat_ = 0.5;
};

}  // namespace

std::vector<Note> parse_phrase(const std::string& phrase, double beat, double ring) {
  constexpr int kVelocity = 108;
  std::vector<Note> notes;
  double time = 0;
  for (const std::string& step : split(phrase, ',')) {
    const size_t colon = step.find(':');
    const double beats =
        colon == std::string::npos ? 1 : parse_number(step.substr(colon + 1), 0.01, 64);
    const double end = time + beats * beat;
    if (const std::string chord = step.substr(0, colon); chord != "r") {
      for (const std::string& name : split(chord, '+')) {
        notes.push_back({time, end + ring, parse_key(name), kVelocity});
      }
    }
    time = end;
  }
  return notes;
}

std::vector<Note> read_score(const std::filesystem::path& score, int voice,
                             const std::filesystem::path& scratch) {
  const std::string report = run({"abc2midi", score, "-o", scratch});
  if (report.find("Error") != std::string::npos || report.find("Warning") != std::string::npos) {
    throw std::runtime_error(score.string() + " is faulty:\n" + report);
  }
  const std::string midi = read_file(scratch);
  return MidiReader(midi).read_voice(voice);
}

}  // namespace bake_sound
