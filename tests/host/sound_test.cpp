/*
 * Plays recordings whose samples are known through a Mix and compares what comes out, sample by
 * sample, with no sound device involved. Offsets, pauses, fades and the lowering of the volume
 * under many voices are all read off those numbers. The last tests decode real MP3s and run a
 * whole Mixer on SDL's dummy audio driver, where playback takes real time and failures are read
 * from a log.
 */
#include <array>
#include <cmath>
#include <thread>

#include <gmock/gmock.h>

#include "host/folders.h"
#include "host/mixer.h"
#include "host/mp3.h"
#include "scratch_folder.h"
#include "support/test_host.h"

namespace isles::host {
namespace {

/// Sample n has the value n, so the output tells where the voice is.
std::vector<Sample> counting(int length) {
  // Only the left channel is filled, and it is the only one the tests read. Values have to stay
  // within 16 bits, so at most 32768 samples.
  std::vector<Sample> samples(length);
  for (int n = 0; n < length; ++n) samples[n].left = static_cast<std::int16_t>(n);
  return samples;
}

std::shared_ptr<Recording> recorded(std::vector<Sample> samples) {
  auto recording = std::make_shared<Recording>();
  recording->fill(std::move(samples));
  return recording;
}

class MixTest : public testing::Test {
 protected:
  /// Adds to `heard`, in the units of a sample, and gives the last value.
  float render(int length) {
    // The levels start at zero. Scaling by 32768, a power of two, brings whole sample values back
    // exactly. `length` must be at least 1, as the last value is returned.
    std::vector<Level> output(length);
    mix.render(output);
    for (const Level& level : output) heard.push_back(level.left * 32768);
    return heard.back();
  }

  Mix mix;
  std::vector<float> heard;
};

TEST_F(MixTest, ALoopClosesWithoutAGapAndASinglePlayEnds) {
  const auto once = mix.play(recorded(counting(3)), {.volume = 0.5});
  const auto loop = mix.play(recorded(counting(4)), {.loop = true});
  render(4);
  render(6);
  // The single play adds 0, 0.5, 1 to the loop's 0, 1, 2, 3, hence 0, 1.5, 3, 3. The loop wraps
  // both where the two renders meet and inside the second.
  EXPECT_THAT(heard, testing::ElementsAre(0, 1.5, 3, 3, 0, 1, 2, 3, 0, 1));
  EXPECT_TRUE(once->finished());
  EXPECT_FALSE(loop->finished());
}

TEST_F(MixTest, AVoiceWaitsForItsRecordingAndStartsAtItsOffset) {
  const auto recording = std::make_shared<Recording>();
  const auto voice = mix.play(recording, {.offsetMs = 100});
  // 900 ms is sample 39690, past the 9000 that arrive later: the voice must finish at once and not
  // wait for ever.
  const auto pastTheEnd = mix.play(recording, {.offsetMs = 900});
  EXPECT_EQ(render(500), 0);
  recording->fill(counting(9000));
  // 100 ms is sample 4410, and the last of 1001 samples is 1000 further on. The 500 rendered while
  // waiting did not move the voice.
  EXPECT_EQ(render(1001), 4410 + 1000);
  EXPECT_TRUE(pastTheEnd->finished());
}

TEST_F(MixTest, APausedVoiceKeepsItsPlace) {
  const auto voice = mix.play(recorded(counting(9000)), {});
  render(1000);
  voice->setPaused(true);
  EXPECT_EQ(render(kSampleRate), 0);
  voice->setPaused(false);
  // Had the voice run on through the pause, its 9000 samples would be over. The slack of 500
  // leaves room for what is played while it fades out.
  EXPECT_NEAR(render(1000), 2000, 500);
}

TEST_F(MixTest, NothingThatIsDoneToAVoiceClicks) {
  const auto steady = recorded(std::vector<Sample>(kSampleRate, {20000, 0}));
  render(1);
  mix.play(steady, {}).reset();  // Stopped before it was heard.
  auto fadingIn = mix.play(steady, {});
  fadingIn->setVolume(0);
  auto voice = mix.play(steady, {.offsetMs = 500});
  EXPECT_EQ(render(1000), 20000);
  voice->setPaused(true);
  EXPECT_EQ(render(1000), 0);
  voice->setPaused(false);
  EXPECT_EQ(render(1000), 20000);
  voice->setVolume(0.5);
  EXPECT_EQ(render(1000), 10000);
  // Dropping the handle is how a voice is stopped; the mix still has to fade out what it was
  // playing.
  voice.reset();
  EXPECT_EQ(render(1000), 0);
  // No step between neighbours may exceed 100, so going from 0 to 20000 takes at least 200
  // samples; the renders of 1000 above leave time for that.
  EXPECT_EQ(
      std::ranges::adjacent_find(heard, [](float a, float b) { return std::abs(a - b) > 100; }),
      heard.end());
}

TEST_F(MixTest, ThirtyLoudVoicesNeitherClipNorFlatten) {
  std::vector<Sample> tone(kSampleRate / 2);
  for (int n = 0; n < std::ssize(tone); ++n) {
    tone[n].left = static_cast<std::int16_t>(32000 * std::sin(n * 0.05));
  }
  std::vector<std::unique_ptr<engine::Voice>> voices(30);
  for (auto& voice : voices) voice = mix.play(recorded(tone), {});
  render(kSampleRate / 2);
  EXPECT_LT(std::ranges::max(heard), 32767);
  EXPECT_GT(std::ranges::min(heard), -32767);
  // Thirty voices would add up to 960000, so the volume has to drop to about 0.87 / 30 of itself.
  // Following the tone's shape this closely rules out flattened peaks; the first 2000 samples are
  // left out while the volume settles.
  for (int n = 2000; n < std::ssize(tone); ++n) ASSERT_NEAR(heard[n], 0.87 * tone[n].left, 1000);

  // The tones last half a second, so this is silence in which the volume can rise again.
  render(20 * kSampleRate);
  const auto quiet = mix.play(recorded(counting(1001)), {});
  EXPECT_NEAR(render(1001), 1000, 1) << "the volume comes back";
}

TEST_F(MixTest, MusicDoesNotPumpBetweenBlows) {
  // A loop of a single sample is a constant level, so any change in the output is a change of
  // volume.
  const auto music = mix.play(recorded({{1000, 0}}), {.loop = true});
  const auto blow = recorded(std::vector<Sample>(kSampleRate / 10, {30000, 0}));
  for (int second = 0; second < 6; ++second) {
    const std::array blows{mix.play(blow, {}), mix.play(blow, {})};
    // An eighth of a second outlasts the blow's tenth, so just the music is left, still at less
    // than half its volume. It has to stay there through the next second, not swell before the
    // next blow.
    const float justAfter = render(kSampleRate / 8);
    EXPECT_LT(justAfter, 500);
    EXPECT_NEAR(render(kSampleRate), justAfter, 5);
  }
}

TEST(Mp3, TheDecoderLeavesOutTheEncodersPadding) {
  // The sea is loud throughout, so silence at either end could only be padding.
  const auto sea = readMp3(DiskApplicationFolder(test::appDir()), "sounds/music/Music_water.mp3");
  // Stops the test here if too little was decoded, as taking 100 samples from a shorter span is
  // undefined.
  ASSERT_GT(sea.size(), 45 * kSampleRate);
  const auto audible = [](Sample sample) { return std::abs(sample.left) > 20; };
  EXPECT_TRUE(std::ranges::any_of(std::span(sea).first(100), audible));
  EXPECT_TRUE(std::ranges::any_of(std::span(sea).last(100), audible));
}

TEST(Mixer, PlaysASoundToItsEndAndWarnsOnceOfEachBadOne) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  test::MemoryFiles files;
  files.files = {{"good", DiskApplicationFolder(test::appDir()).read("sounds/sfx/click.mp3")},
                 {"junk", std::string(5000, 'x')}};
  test::FakeLog log;
  log.expectWarnings = true;
  {
    Mixer mixer(files, log);
    for (const char* path : {"good", "junk", "absent", "junk"}) {
      // The sound itself is released at the end of this line, so the voice has to keep what it
      // plays. A voice whose file is bad must finish too, or the wait below would run to its limit
      // of a minute.
      const auto voice = mixer.load(path)->play({});
      for (int waited = 0; !voice->finished(); ++waited) {
        ASSERT_LT(waited, 6000) << path;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  // Read once the Mixer is gone. The second play of junk must add no warning.
  EXPECT_THAT(log.warnings,
              testing::ElementsAre(testing::HasSubstr("junk"), testing::HasSubstr("absent")));
}

TEST(Mixer, SaysOnceOfAMissingFolderOfSounds) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const test::ScratchFolder scratch;
  // Present but empty, so its missing files are named one by one. Of the other two folders the
  // highest missing one is named, once: the file in sounds/voices/deep adds nothing to the warning
  // about sounds/voices.
  std::filesystem::create_directories(scratch.path / "sounds/sfx");
  DiskApplicationFolder files(scratch.path);
  test::FakeLog log;
  log.expectWarnings = true;
  {
    Mixer mixer(files, log);
    for (const char* path : {"sounds/music/a.mp3", "sounds/music/b.mp3", "sounds/voices/c.mp3",
                             "sounds/voices/deep/d.mp3", "sounds/sfx/e.mp3", "sounds/sfx/f.mp3"}) {
      const auto voice = mixer.load(path)->play({});
      for (int waited = 0; !voice->finished(); ++waited) {
        ASSERT_LT(waited, 6000) << path;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  EXPECT_THAT(log.warnings, testing::UnorderedElementsAre(
                                testing::HasSubstr("sounds/music: No such"),
                                testing::HasSubstr("sounds/voices: No such"),
                                testing::HasSubstr("e.mp3"), testing::HasSubstr("f.mp3")));
}

}  // namespace
}  // namespace isles::host
