/*
 * Tests the sound baker from the text of a recipe to the MP3 file. mixOf turns a recipe into a
 * stereo mix or throws on a faulty one. The MP3 tests then write the mix out, read it back with
 * the host's decoder and compare the two.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "bake_common/files.h"
#include "bake_sound/mixdown.h"
#include "bake_sound/programs.h"
#include "host/folders.h"
#include "host/mp3.h"

namespace isles::bake {
namespace {

/// With no sound font, so only synthesised layers will do.
Stereo mixOf(std::string_view recipe) {
  const ScratchFolder scratch;
  writeFile(scratch.file("test.sound"), recipe);
  return mixDown(scratch.file("test.sound"), scratch.file("none.sf2"));
}

TEST(SoundBaker, WhateverTheLayersAMixHasTheLevelAskedFor) {
  for (const std::string layers : {"tone 440 gain=-30", "noise 900>200 times=3\nmetal 700"}) {
    // As an amplitude, -20 dB is 0.1, so the tolerance is a little under 1 dB either way. The
    // first recipe's own gain of -30 must not show in the result.
    EXPECT_NEAR(loudness(mixOf("level -20\n" + layers), 0.1), fromDecibels(-20), 0.01) << layers;
  }
}

TEST(SoundBaker, AFaultyRecipeIsRefusedWithItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"level -20\n\n# a comment\ntone 440 gian=-6", "line 4: tone has no option 'gian'"},
      {"level -20\ntone 440 880", "line 2: unexpected '880'"},
      {"level -20\ntone 440 len=long", "line 2: 'long' is not a number"},
      {"level -20\nhum 440", "line 2: unknown keyword 'hum'"},
      {"level -20\nplay harp H4", "line 2: 'H4' is not a note"},
      {"tone 440", "no level"},
      {"level -20", "no layer"},
  };
  for (const auto& [recipe, complaint] : cases) {
    EXPECT_THAT([text = recipe] { mixOf(text); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(complaint)));
  }
}

TEST(SoundBaker, AnMp3HasOneChannelWhereBothAreAlikeAndDecodesToItsLength) {
  // The pan makes the two channels differ; copying left over right below makes them alike.
  const Stereo stereo = mixOf("level -20\ntone 440 len=.3 pan=.5\nnoise 900 len=.2 at=.1");
  Stereo mono = stereo;
  mono.right = mono.left;
  for (const auto& [sound, channels] : {std::pair{&stereo, 2}, {&mono, 1}}) {
    const ScratchFolder scratch;
    writeMp3(*sound, scratch.file("sound.mp3"), 5);
    const std::string bytes = readFile(scratch.file("sound.mp3"));
    // The first frame's header: its mode is 3 for one channel.
    ASSERT_GT(bytes.size(), 4u);
    // The mode is the top two bits of the fourth byte: 0xC4 >> 6 is 3. Without the cast, a signed
    // char would be negative and shift to -1.
    EXPECT_EQ((static_cast<unsigned char>(bytes[3]) >> 6 == 3) ? 1 : 2, channels);

    const host::DiskApplicationFolder files(scratch.file(""));
    const auto decoded = host::readMp3(files, "sound.mp3");
    // MP3 stores whole frames and adds a delay, so the lengths agree only if the padding is
    // dropped again.
    EXPECT_EQ(decoded.size(), sound->size());
    const bool alike =
        std::ranges::all_of(decoded, [](host::Sample s) { return s.left == s.right; });
    EXPECT_EQ(alike, channels == 1);
  }
}

TEST(SoundBaker, AnMp3KeepsWhatASoundHasAbove16KilohertzWhereItWouldBeHeard) {
  const struct {
    const char* recipe;
    bool airy;
  } cases[] = {
      {"level -20\nnoise 16000 q=.5 len=.4\nwood 400 gain=-12", true},
      {"level -20\nnoise 16000 q=.5 len=.4 gain=-40\nwood 400", false},
  };
  for (const auto& [recipe, airy] : cases) {
    SCOPED_TRACE(recipe);
    const Stereo sound = mixOf(recipe);
    // Checks the recipe before the encoder, so that a changed mix cannot quietly turn one case
    // into the other.
    EXPECT_EQ(levelAbove(sound, 16000) > -30, airy);
    const ScratchFolder scratch;
    writeMp3(sound, scratch.file("sound.mp3"), 5);
    Stereo decoded;
    for (const host::Sample sample :
         host::readMp3(host::DiskApplicationFolder(scratch.file("")), "sound.mp3")) {
      // Brings the decoded samples to the scale of the mix, where full scale is 1, so that the
      // levels can be compared.
      decoded.left.push_back(sample.left / 32768.0F);
      decoded.right.push_back(sample.right / 32768.0F);
    }
    if (airy) {
      EXPECT_NEAR(levelAbove(decoded, 16000), levelAbove(sound, 16000), 3);
    } else {
      EXPECT_LT(levelAbove(decoded, 16000), -50);  // Cut, as no one would hear it.
    }
  }
}

}  // namespace
}  // namespace isles::bake
