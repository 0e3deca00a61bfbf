// Measures the baked sounds as the game hears them: decoded whole, by its own decoder.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <span>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "bake_sound/audio.h"
#include "host/mp3.h"
#include "support/test_host.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;
using Sounds = std::map<std::string, Stereo>;

// Sounds are keyed by file name without its extension, which is how the tests below ask for them.
// Two files that differ only in extension would run together into one sound.
Sounds decodeFolder(const std::string& folder) {
  constexpr float kFullScale = 32768;
  const host::DiskApplicationFolder files(test::appDir() / "sounds" / folder);
  Sounds sounds;
  for (const auto& entry : fs::directory_iterator(test::appDir() / "sounds" / folder)) {
    Stereo& sound = sounds[entry.path().stem()];
    for (const auto [left, right] : host::readMp3(files, entry.path().filename())) {
      sound.left.push_back(left / kFullScale);
      sound.right.push_back(right / kFullScale);
    }
  }
  return sounds;
}

// Decoded at the first call and then kept, so the tests share one copy and the order they run in
// doesn't matter.
const Sounds& tracks() {
  static const Sounds sounds = decodeFolder("music");
  return sounds;
}

const Sounds& effects() {
  static const Sounds sounds = decodeFolder("sfx");
  return sounds;
}

double duration(const Stereo& sound) {
  return toSeconds(sound.size());
}
// Full scale gives 0 and half of it about -6. Silence gives minus infinity, which passes any upper
// limit and fails any lower one.
double decibels(double amplitude) {
  return 20 * std::log10(amplitude);
}
double level(const Stereo& sound, double window = 0.1) {
  return decibels(loudness(sound, window));
}

// Times past the end are cut back to it, so a short sound gives a shorter slice, or an empty one.
// `from` must not lie after `to`.
Stereo slice(const Stereo& sound, double from, double to) {
  const auto begin = static_cast<std::ptrdiff_t>(std::min(toSamples(from), sound.size()));
  const auto end = static_cast<std::ptrdiff_t>(std::min(toSamples(to), sound.size()));
  return {{sound.left.begin() + begin, sound.left.begin() + end},
          {sound.right.begin() + begin, sound.right.begin() + end}};
}

/// A coarse spectrogram of the first two seconds, scaled to unit length. Two sounds that differ
/// only in volume, or in the dice thrown for their noise, have nearly the same one.
std::vector<double> fingerprint(const Stereo& sound) {
  constexpr std::size_t kBands = 20;
  constexpr std::size_t kFrames = 80;
  // A fortieth of a second, so 80 frames make up the two seconds.
  constexpr std::size_t kFrameLength = kRate / 40;
  std::vector<double> cells(kBands * kFrames);
  for (std::size_t band = 0; band < kBands; ++band) {
    // Bands lie 4 semitones apart, from 100 Hz to about 8 kHz. Each has a filter of its own, so
    // nothing rings over from the band before.
    Filter filter(100 * fromSemitones(4.0 * static_cast<double>(band)), 8);
    for (std::size_t i = 0; i < std::min(sound.size(), kFrames * kFrameLength); ++i) {
      const double sample = filter.step(sound.left[i] + sound.right[i]).band;
      cells[band * kFrames + i / kFrameLength] += sample * sample;
    }
  }
  const double energy = std::accumulate(cells.begin(), cells.end(), 0.0);
  // The squares of the cells now add up to 1, so the product of two fingerprints is 1 for equal
  // sounds and less the more they differ. This needs a sound with some energy in it, or the
  // division is by zero.
  for (double& cell : cells) cell = std::sqrt(cell / energy);
  return cells;
}

TEST(BakedSounds, AllAreThereAudibleAndUnclipped) {
  // Exact counts, so a sound that is added or removed has to be entered here too.
  EXPECT_EQ(tracks().size(), 4u);
  EXPECT_EQ(effects().size(), 80u);
  for (const Sounds* sounds : {&tracks(), &effects()}) {
    for (const auto& [name, sound] : *sounds) {
      EXPECT_GT(level(sound), -33) << name;
      EXPECT_LT(decibels(peak(sound)), -3) << name;
    }
  }
}

TEST(BakedSounds, NoTwoAreAlike) {
  std::map<std::string, std::vector<double>> seen;
  for (const Sounds* sounds : {&tracks(), &effects()}) {
    for (const auto& [name, sound] : *sounds) {
      const std::vector<double> print = fingerprint(sound);
      // Compares with the sounds before it and is entered afterwards, so a pair is met once and no
      // sound meets itself.
      for (const auto& [other, otherPrint] : seen) {
        const double likeness =
            std::inner_product(print.begin(), print.end(), otherPrint.begin(), 0.0);
        EXPECT_LT(likeness, 0.93) << name << " and " << other;
      }
      seen[name] = print;
    }
  }
}

TEST(BakedSounds, EffectsAnswerAtOnceAndDoNotClickAtTheirEnds) {
  for (const auto& [name, sound] : effects()) {
    // The slice is one sample long. Below about 0.008 of full scale, the step up from silence
    // makes no click.
    EXPECT_LT(decibels(peak(slice(sound, 0, toSeconds(1)))), -42) << name;
    EXPECT_GT(level(slice(sound, 0, 0.25)), -45) << name;
    // The last 2 ms must have died down to a thousandth of full scale.
    EXPECT_LT(decibels(peak(slice(sound, duration(sound) - 0.002, duration(sound)))), -60) << name;
  }
}

TEST(BakedSounds, EffectsStartedPartWayInBeginQuietlyJustBeforeTheirBody) {
  // Seconds into the effect.
  const std::map<std::string, double> offsets{
      {"deadShot", 0.5}, {"aby6", 0.9}, {"collectIncome", 1.0}};
  for (const auto& [name, offset] : offsets) {
    const Stereo& sound = effects().at(name);
    // The millisecond on either side of the start is quiet, so that cutting in there doesn't
    // click. The quarter second that follows must be nearly as loud as the whole.
    EXPECT_LT(decibels(peak(slice(sound, offset - 0.001, offset + 0.001))), -36) << name;
    EXPECT_GT(level(slice(sound, offset, offset + 0.25)), level(sound) - 2) << name;
  }
}

TEST(BakedSounds, TracksAreLongAndLoopWithoutGapOrClick) {
  for (const auto& [name, track] : tracks()) {
    const double end = duration(track);
    EXPECT_GE(end, 45) << name;
    // Silence left at either end by the encoder would be heard as a gap on every round. The ends
    // are measured over 20 ms, against the track's level over 2 seconds.
    EXPECT_GT(level(slice(track, end - 0.02, end), 0.02), level(track, 2) - 22) << name;
    EXPECT_GT(level(slice(track, 0, 0.02), 0.02), level(track, 2) - 22) << name;

    // A click is a step across the seam that stands out from the steps around it.
    for (const Signal* channel : {&track.left, &track.right}) {
      const Signal& samples = *channel;
      float usual = 0;
      // Works inwards from both ends for 5 ms. At i = 1 it takes the first two samples and the
      // last two, so the seam itself is left out.
      for (std::size_t i = 1; i < toSamples(0.005); ++i) {
        const std::size_t j = samples.size() - i;
        usual = std::max(
            {usual, std::abs(samples[i] - samples[i - 1]), std::abs(samples[j] - samples[j - 1])});
      }
      // When the track loops, its first sample follows its last. That step may be half as large
      // again as the largest one nearby.
      EXPECT_LT(std::abs(samples.front() - samples.back()), 1.5f * usual) << name;
    }
  }
}

TEST(BakedSounds, AFightOfThirtyIsHeardOverItsMusicAndDoesNotClip) {
  const Stereo& music = tracks().at("Music_battle");
  // The window is the whole track, so quiet and loud passages count together.
  const double musicLevel = level(music, duration(music));
  Stereo mix = music;
  // A fixed seed gives the same fight in each run. The calls of repeat() share these dice, so
  // changing their order changes the mix.
  std::mt19937 dice(1);
  // Plays an effect again and again, on whole frames, with pauses of `seconds` give or take half.
  const auto repeat = [&](const std::string& name, unsigned seconds) {
    const Stereo& effect = effects().at(name);
    EXPECT_GT(level(effect), musicLevel) << name;
    // Sixty frames to a second. For 2 seconds that is 120, and the next start comes 60 to 179
    // frames later. Starts are spread over one minute.
    const std::size_t frames = 60 * seconds;
    for (std::size_t frame = dice() % frames; frame < 60 * 60;
         frame += frames / 2 + dice() % frames) {
      mix.add(effect.left, frame * kRate / 60, 1, -1);
      mix.add(effect.right, frame * kRate / 60, 1, 1);
    }
  };
  // Five fighters of each of the six types.
  for (int i = 0; i < 30; ++i) repeat("viking" + std::to_string(1 + i % 6) + "Attack", 2);
  for (int i = 0; i < 5; ++i) {
    for (const char* name : {"attackBlow", "attackSword", "attackBow", "attackMagic"}) {
      repeat(name, 2);
    }
  }
  for (const char* name : {"enemyDead", "vikingDead", "pasSkillDamage", "pasSkillStun"}) {
    repeat(name, 1);
  }
  for (const char* name : {"boom", "attackCannon", "bigKick", "aby1", "aby6", "abyBoat2_got"}) {
    repeat(name, 6);
  }
  // Samples are floats and may add up beyond 1, so clipping shows here as a peak over full scale.
  EXPECT_LT(peak(mix), 1);
  RecordProperty("peak", std::to_string(decibels(peak(mix))));
}

}  // namespace
}  // namespace isles::bake
