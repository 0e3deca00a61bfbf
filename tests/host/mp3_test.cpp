// A sound that is kept as its mp3 and decoded as it plays must sound as the one decoded whole.

#include "host/mp3.h"

#include <gmock/gmock.h>

#include "host/folders.h"
#include "host/mix.h"
#include "support/test_host.h"

namespace isles::host {
namespace {

std::shared_ptr<const std::string> bytesOf(const std::string& path) {
  return std::make_shared<const std::string>(DiskApplicationFolder(test::appDir()).read(path));
}

/// The lament of a lost battle, 7 s long: loud enough throughout to show any sample out of place.
const std::string kDefeat = "sounds/sfx/defeat.mp3";
/// Two short ones in one channel, which the decoder gives in two.
const std::string kHealing = "sounds/sfx/pasSkillHeals.mp3";
const std::string kSpearSkill = "sounds/sfx/aby3.mp3";

std::vector<Sample> decodedWhole(const std::string& path) {
  return readMp3(DiskApplicationFolder(test::appDir()), path);
}

std::shared_ptr<Recording> kept(const std::shared_ptr<const std::string>& bytes) {
  auto recording = std::make_shared<Recording>();
  recording->keep(bytes);
  return recording;
}

std::shared_ptr<Recording> whole(std::vector<Sample> samples) {
  auto recording = std::make_shared<Recording>();
  recording->fill(std::move(samples));
  return recording;
}

/// What the mix gives, in the units of a sample: for a sound well under full scale, its samples.
std::vector<Sample> render(Mix& mix, std::size_t length) {
  std::vector<Level> output(length);
  mix.render(output);
  std::vector<Sample> heard;
  for (const auto [left, right] : output) {
    heard.push_back({static_cast<std::int16_t>(std::lround(left * 32768)),
                     static_cast<std::int16_t>(std::lround(right * 32768))});
  }
  return heard;
}

MATCHER_P(SameSamples, expected, "") {
  for (std::size_t n = 0; n < expected.size(); ++n) {
    if (arg[n].left != expected[n].left || arg[n].right != expected[n].right) {
      *result_listener << "sample " << n << " is " << arg[n].left << "," << arg[n].right << " for "
                       << expected[n].left << "," << expected[n].right;
      return false;
    }
  }
  return arg.size() == expected.size();
}

TEST(Mp3, SeeksToTheVerySamplesOfTheWholeDecodingInOneChannelOrTwo) {
  for (const std::string& path : {kDefeat, kHealing, kSpearSkill}) {
    const std::vector<Sample> samples = decodedWhole(path);
    Mp3 mp3(bytesOf(path), path);
    const auto from = [&](std::size_t at) {
      mp3.seek(at);
      std::vector<Sample> heard;
      for (auto block = mp3.next(); !block.empty(); block = mp3.next()) {
        heard.insert(heard.end(), block.begin(), block.end());
      }
      return heard;
    };
    // Each from the end, where the one before left it, as a loop goes back to the start.
    for (const std::size_t at : {std::size_t{2000}, samples.size() / 3, std::size_t{0},
                                 samples.size() - 1, std::size_t{0}, samples.size()}) {
      EXPECT_THAT(from(at), SameSamples(std::vector(samples.begin() + at, samples.end())))
          << path << " from " << at;
    }
    mp3.seek(0);
    mp3.next();
    EXPECT_THAT(from(3000), SameSamples(std::vector(samples.begin() + 3000, samples.end())))
        << path << " from a block in";
    EXPECT_FALSE(mp3.damaged());
  }
}

TEST(KeptMp3, ALoopPlaysTheWholeDecodingOverAndOverWithoutAGap) {
  for (const std::string& path : {kDefeat, kSpearSkill}) {
    const std::vector<Sample> samples = decodedWhole(path);
    const std::size_t length = samples.size();
    Mix mix;
    const auto voice = mix.play(kept(bytesOf(path)), {.loop = true});
    std::vector<Sample> expected;
    for (int time = 0; time < 3; ++time) {
      expected.insert(expected.end(), samples.begin(), samples.end());
    }
    expected.resize(2 * length + length / 3);
    // In blocks of the audio device's size, which never fall on the mp3's frames.
    std::vector<Sample> heard;
    while (heard.size() < expected.size()) {
      const auto block = render(mix, std::min<std::size_t>(1024, expected.size() - heard.size()));
      heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_THAT(heard, SameSamples(expected)) << path;
    EXPECT_FALSE(voice->finished());
  }
}

/// Two voices, one a track that loops and one played as `playback` says, through what the game
/// does to voices: in blocks of the audio device's size, paused, resumed and turned down.
std::vector<Sample> played(const std::shared_ptr<Recording>& recording,
                           const engine::Playback& playback, std::vector<bool>& finished) {
  Mix mix;
  const auto track = mix.play(recording, {.volume = 0.5, .loop = true});
  const auto voice = mix.play(recording, playback);
  std::vector<Sample> heard;
  for (int block = 0; block < 400; ++block) {
    if (block == 40) voice->setPaused(true);
    if (block == 45) voice->setPaused(false);
    if (block == 50) track->setVolume(0.25);
    if (block == 60) track->setPaused(true);
    if (block == 70) track->setPaused(false);
    const auto rendered = render(mix, 1024);
    heard.insert(heard.end(), rendered.begin(), rendered.end());
    finished.push_back(voice->finished());
  }
  return heard;
}

TEST(KeptMp3, SoundsAsTheWholeDecodingWhereverItStartsAndWhateverIsDoneToIt) {
  const auto bytes = bytesOf(kDefeat);
  const auto decoded = whole(decodedWhole(kDefeat));
  for (const engine::Playback playback :
       {engine::Playback{}, engine::Playback{.offsetMs = 1000},
        engine::Playback{.offsetMs = 500, .loop = true},
        engine::Playback{.offsetMs = 8500, .loop = true},  // past the end, so from 1.3 s or so
        engine::Playback{.offsetMs = 8000}}) {
    SCOPED_TRACE(playback.offsetMs);
    std::vector<bool> finished;
    std::vector<bool> finishedWhole;
    EXPECT_THAT(played(kept(bytes), playback, finished),
                SameSamples(played(decoded, playback, finishedWhole)));
    EXPECT_EQ(finished, finishedWhole);
    EXPECT_EQ(finished.back(), !playback.loop);
  }
}

TEST(WholeMp3, DecodesABlockAtATimeAndTellsOfADamagedFile) {
  const auto bytes = bytesOf(kDefeat);
  WholeMp3 mp3(bytes, kDefeat);
  const std::size_t length = mp3.length();
  int blocks = 1;
  while (mp3.more()) ++blocks;
  EXPECT_GT(blocks, 50);
  EXPECT_EQ(mp3.take().size(), length);

  const auto junk = [](std::string bytes) {
    WholeMp3 mp3(std::make_shared<const std::string>(std::move(bytes)), "junk");
    while (mp3.more()) {
    }
  };
  for (const std::string& bytes : {std::string(5000, 'x'), std::string(), bytes->substr(0, 400)}) {
    EXPECT_THROW(junk(bytes), engine::AssetError);
  }
}

}  // namespace
}  // namespace isles::host
