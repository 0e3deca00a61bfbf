/*
 * Plays sounds through SoundManager on a fake mixer and checks what that mixer would let a
 * listener hear. The fixture loads three sounds; a test then plays, pauses, fades or removes them,
 * lets time pass with run(), which calls update() once a frame, and reads the result from the
 * mixer or the log. Switches on the fakes, holdBack and expectWarnings, are set before the calls
 * they concern.
 */
#include <gtest/gtest.h>

#include "engine/sound_manager.h"
#include "support/fakes.h"

namespace isles::engine {
namespace {

class Sounds : public testing::Test {
 protected:
  Sounds() {
    for (const std::string name : {"tune", "sea", "hit"}) sounds.load(name, name + ".mp3");
  }
  void run(int frames) {
    while (frames-- > 0) sounds.update();
  }

  // The fakes stand before the manager, which is built from them, so they are made first and
  // destroyed last.
  test::FakeMixer mixer;
  test::FakeLog log;
  SoundManager sounds{mixer, log};
};

TEST_F(Sounds, EffectsOverlapAndPlainPlaysCutOff) {
  sounds.playFx("hit");
  sounds.playFx("hit", 0.5, 900);
  EXPECT_EQ(mixer.heard("hit"), 1.5);
  EXPECT_EQ(mixer.lastPlayback.offsetMs, 900);
  sounds.play("hit", 0.25);
  EXPECT_EQ(mixer.heard("hit"), 0.25);
}

TEST_F(Sounds, ResumingWakesOnlyWhatTheSameCausePaused) {
  sounds.playLoop("tune");
  sounds.playLoop("sea");
  sounds.pause("sea");
  sounds.pauseAll(PausedBy::game);
  sounds.playFx("hit");
  sounds.pauseAll(PausedBy::system);
  EXPECT_EQ(mixer.heard("hit"), 0);
  sounds.resumeAll(PausedBy::system);
  EXPECT_EQ(mixer.heard("hit"), 1);
  EXPECT_EQ(mixer.heard("tune"), 0);
  sounds.resumeAll(PausedBy::game);
  EXPECT_EQ(mixer.heard("tune"), 1);
  EXPECT_EQ(mixer.heard("sea"), 0);
}

TEST_F(Sounds, AFadeGoesOnWhileMutedButNotWhilePaused) {
  sounds.setMuted(true);
  sounds.playLoop("tune");
  sounds.fade("tune", 0, 1, 1000);
  run(30);
  EXPECT_EQ(mixer.heard("tune"), 0);
  sounds.setMuted(false);
  sounds.pauseAll();
  // Longer than the rest of the fade, so 0.5 afterwards shows that the pause held it at 30 frames
  // of 60.
  run(100);
  sounds.resumeAll();
  EXPECT_NEAR(mixer.heard("tune"), 0.5, 1e-9);
  run(100);
  EXPECT_EQ(mixer.heard("tune"), 1);
}

TEST_F(Sounds, ARemovedSoundStopsAndIsWarnedOfOnce) {
  log.expectWarnings = true;
  sounds.playLoop("tune");
  sounds.remove("tune");
  sounds.play("tune");
  sounds.playFx("tune");
  EXPECT_EQ(mixer.heard("tune"), 0);
  EXPECT_EQ(log.warnings.size(), 1);
}

TEST_F(Sounds, OneThatHasNotArrivedIsSilentAndALoopOfItStartsWhenItDoes) {
  mixer.holdBack = true;
  sounds.load("late", "late.mp3");
  sounds.load("later", "later.mp3");
  sounds.playFx("late");
  sounds.playLoop("late", 0.5);
  sounds.fade("late", 0, 1, 1000);
  sounds.playLoop("later");
  sounds.pause("later");
  // Twice the fade's length, so a fade that ran before the sound arrived would be over by now.
  run(120);
  EXPECT_EQ(mixer.timesPlayed("late"), 0);
  EXPECT_FALSE(sounds.allLoaded());
  mixer.deliver();
  run(1);
  EXPECT_TRUE(sounds.allLoaded());
  // The effect is not heard late; the loop starts, and fades in from then on.
  EXPECT_EQ(mixer.timesPlayed("late"), 1);
  EXPECT_TRUE(mixer.lastPlayback.loop);
  EXPECT_NEAR(mixer.heard("late"), 0, 0.02);
  run(30);
  EXPECT_NEAR(mixer.heard("late"), 0.5, 0.02);
  // Paused before it arrived, so it starts but stays unheard.
  EXPECT_EQ(mixer.timesPlayed("later"), 1);
  EXPECT_EQ(mixer.heard("later"), 0);
}

TEST_F(Sounds, ALoopThatIsStoppedBeforeItArrivesNeverStarts) {
  mixer.holdBack = true;
  sounds.load("late", "late.mp3");
  sounds.playLoop("late");
  sounds.stopAll();
  // A second request, as stopAll() has dropped the first; remove() has to drop this one.
  sounds.playLoop("late");
  sounds.remove("late");
  mixer.deliver();
  run(2);
  EXPECT_EQ(mixer.timesPlayed("late"), 0);
}

}  // namespace
}  // namespace isles::engine
