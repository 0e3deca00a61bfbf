/*
 * Turns two notations into the same list of timed notes. A phrase is split at commas and plus
 * signs and timed by adding up beats. A score is converted by abc2midi into a scratch folder, read
 * back as bytes and decoded track by track, with one position moving forward through the file.
 * Times are in seconds in both cases, and notes come in the order in which they start.
 */
#include "bake_sound/notes.h"

#include <map>
#include <stdexcept>
#include <string_view>

#include "bake_common/files.h"
#include "bake_sound/programs.h"
#include "bake_sound/recipe.h"

namespace isles::bake {
namespace {

int parseKey(const std::string& name) {
  // A letter's position is its semitone above C; the spaces stand for the black keys.
  constexpr std::string_view kLetters = "C D EF G A B";
  const std::size_t semitone = name.size() < 2 ? std::string::npos : kLetters.find(name[0]);
  if (semitone == std::string::npos) throw std::runtime_error("'" + name + "' is not a note");
  const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
  const auto octave = static_cast<int>(parseNumber(name.substr(accidental == 0 ? 1 : 2), 0, 8));
  // F#4 gives 12 * 5 + 5 + 1 = 66, and Bb3 gives 12 * 4 + 11 - 1 = 58.
  return 12 * (octave + 1) + static_cast<int>(semitone) + accidental;
}

/// Reads the MIDI files that abc2midi writes: the tempo in track 0, then one track for each voice.
class MidiReader {
 public:
  explicit MidiReader(std::string_view bytes) : bytes_(bytes) {
    position_ = 10;  // Past the header's tag, size and format.
    tracks_ = fixed(2);
    ticksPerBeat_ = fixed(2);
  }

  std::vector<Note> readVoice(int voice) {
    // The count includes track 0, so the last voice is one less than it.
    if (voice >= tracks_) throw std::runtime_error("the score has no such voice");
    // Earlier tracks are decoded and dropped, not jumped over, because track 0 sets the tempo that
    // the later ones are timed by.
    for (int track = 0; track < voice; ++track) readTrack();
    return readTrack();
  }

 private:
  // The cast keeps bytes from 0x80 up from turning negative, and at() throws if the file ends too
  // soon.
  int byte() { return static_cast<unsigned char>(bytes_.at(position_++)); }

  int fixed(int size) {
    int value = 0;
    // Most significant byte first: 0x01 0xE0 is 480.
    for (int i = 0; i < size; ++i) value = value << 8 | byte();
    return value;
  }

  int variable() {
    for (int value = 0;;) {
      const int next = byte();
      // Seven bits a byte, with the top bit set on all but the last: 0x81 0x48 is 128 + 72 = 200.
      value = value << 7 | (next & 0x7F);
      if (next < 0x80) return value;
    }
  }

  void readMetaEvent() {
    constexpr int kTempo = 0x51;
    const int type = byte();
    const int size = variable();
    if (type == kTempo) {
      // The tempo is stored as microseconds per beat: 500000 gives 0.5 seconds.
      secondsPerBeat_ = fixed(size) / 1e6;
    } else {
      position_ += static_cast<std::size_t>(size);
    }
  }

  std::vector<Note> readTrack() {
    enum Command { kNoteOff = 0x8, kNoteOn = 0x9, kProgram = 0xC, kPressure = 0xD, kMeta = 0xF };
    position_ += 4;  // The track's tag.
    const auto size = static_cast<std::size_t>(fixed(4));
    const std::size_t end = position_ + size;
    std::vector<Note> notes;
    std::map<int, std::size_t> latestOfKey;
    for (int ticks = 0; position_ < end;) {
      ticks += variable();
      // Converts from the start of the track, which is right only while one tempo holds
      // throughout. At 480 ticks and 0.5 seconds a beat, tick 720 falls at 0.75 seconds.
      const double time = secondsPerBeat_ * ticks / ticksPerBeat_;
      const int command = byte() >> 4;
      if (command == kMeta) {
        readMetaEvent();
        continue;
      }
      const int key = byte();
      // These two carry a single data byte. Reading a second would put every later event out of
      // step.
      if (command == kProgram || command == kPressure) continue;
      const int velocity = byte();
      if (command == kNoteOn) {
        // Kept as an index, since a pointer would dangle when the vector grows. If a key is struck
        // again, the note-off ends its latest note.
        latestOfKey[key] = notes.size();
        notes.push_back({time, time, key, velocity});
      } else if (command == kNoteOff) {
        notes[latestOfKey.at(key)].end = time;
      }
    }
    return notes;
  }

  // Only a view: the bytes must outlive the reader.
  std::string_view bytes_;
  std::size_t position_ = 0;
  int tracks_ = 0;
  int ticksPerBeat_ = 0;
  double secondsPerBeat_ = 0.5;
};

}  // namespace

std::vector<Note> parsePhrase(const std::string& phrase, double beat, double ring) {
  constexpr int kVelocity = 108;
  std::vector<Note> notes;
  double time = 0;
  for (const std::string& step : split(phrase, ',')) {
    const std::size_t colon = step.find(':');
    const double beats =
        colon == std::string::npos ? 1 : parseNumber(step.substr(colon + 1), 0.01, 64);
    const double end = time + beats * beat;
    if (const std::string chord = step.substr(0, colon); chord != "r") {
      for (const std::string& name : split(chord, '+')) {
        // With a beat of 0.5, `D4:1.5,r,F#4+A4:2` puts D4 at 0 to 0.75, rests until 1.25 and holds
        // both last notes until 2.25. `ring` lengthens the notes but doesn't delay the next step.
        notes.push_back({time, end + ring, parseKey(name), kVelocity});
      }
    }
    time = end;
  }
  return notes;
}

std::vector<Note> readScore(const std::filesystem::path& score, int voice) {
  const ScratchFolder scratch;
  const std::filesystem::path converted = scratch.file("score.mid");
  const std::string report = runProgram({"abc2midi", score, "-o", converted});
  // Catches faults that abc2midi prints without failing; runProgram throws by itself on a bad exit
  // status.
  if (report.find("Error") != std::string::npos || report.find("Warning") != std::string::npos) {
    throw std::runtime_error(score.string() + " is faulty:\n" + report);
  }
  const std::string midi = readFile(converted);
  return MidiReader(midi).readVoice(voice);
}

}  // namespace isles::bake
