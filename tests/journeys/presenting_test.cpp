// What the host presents: a frame whose draw list is the one before it shows the same picture, and
// is neither drawn nor presented (see host/renderer.h). These hold which of the game's frames those
// are; tests/host/presenting_test.cpp holds the host to presenting the others, and only them.

#include <functional>

#include <gtest/gtest.h>

#include "shell/calls.h"
#include "support/home.h"
#include "support/melee.h"

namespace isles::test {
namespace {

using shell::SceneId;

/// Runs the frames, and counts those whose draw list is not the one before. What `eachFrame` does
/// comes before its frame, as the host takes the events before it runs the frames that are due.
int changedFrames(
    Player& player, int frames, const std::function<void()>& eachFrame = [] {}) {
  engine::DrawList last = player.drawList();
  int changed = 0;
  for (int frame = 0; frame < frames; ++frame) {
    eachFrame();
    player.run();
    if (player.drawList() != last) {
      ++changed;
      last = player.drawList();
    }
  }
  return changed;
}

TEST(Presenting, AStillScreenChangesNoFrameAndOneThatMovesChangesEvery) {
  Player player({.record = afterTutorial()});
  player.run(180);  // The title opens by fading in.
  EXPECT_EQ(changedFrames(player, 120), 0) << "the title";
  goHome(player);
  player.runUntil([&] { return !house(player).busy(); });
  player.run(120);
  EXPECT_EQ(changedFrames(player, 120), 0) << "the world map";
  openRegion(player, 1);
  EXPECT_GT(changedFrames(player, 60), 30) << "a region's sea";
  player.jumpTo(SceneId::menu);
  startMelee(player);
  EXPECT_EQ(changedFrames(player, 60, [&] { useSkills(player); }), 60) << "the heaviest fight";
}

TEST(Presenting, AChangeIsInTheVeryFrameThatItHappens) {
  Player player({.web = true, .filesHeld = true});
  player.run(180);
  ASSERT_EQ(changedFrames(player, 60), 0) << "the title";
  const engine::Point play = player.button(shell::calls::kPlay)->stageBounds().centre();
  EXPECT_EQ(changedFrames(player, 1, [&] { player.press(play); }), 1) << "a tap's highlight";
  EXPECT_EQ(changedFrames(player, 30), 0) << "held";
  EXPECT_EQ(changedFrames(player, 1, [&] { player.release(play); }), 1) << "the fade's first frame";
  player.runUntil([&] { return player.image("runeLoader") != nullptr; });
  player.run(120);
  const int waiting = changedFrames(player, 60);
  EXPECT_EQ(changedFrames(player, 1, [&] { player.host.files.deliver(); }), 1)
      << "the loader's pictures came, after " << waiting
      << " of 60 frames that changed while it waited";
  player.waitFor(SceneId::comics);
}

}  // namespace
}  // namespace isles::test
