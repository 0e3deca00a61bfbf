#include <gtest/gtest.h>

#include "host/host.h"
#include "scratch_folder.h"
#include "shell/calls.h"
#include "support/home.h"
#include "support/melee.h"

namespace isles::host {
namespace {

/// The real loop, on a window off screen, presents a frame whose picture changed in that very
/// turn, and one whose picture did not only when the window may have lost it.
TEST(Presenting, TheRealLoopPresentsEachChangeAtOnceAndAStillFrameOnlyWhenTheWindowAsks) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  test::ScratchFolder userDir;
  Host host(Options{.size = engine::Size{320, 180}}, test::appDir(), userDir.path);
  test::Player player({.record = test::afterTutorial(), .realHost = &host});
  const auto presented = [&](
                             int turns, const std::function<void()>& eachTurn = [] {}) {
    const int before = player.presented();
    for (int turn = 0; turn < turns; ++turn) {
      eachTurn();
      player.run();
    }
    return player.presented() - before;
  };
  /// However many frames of logic each turn runs on a busy machine.
  const auto settle = [&] {
    const int stepped = player.stepped();
    player.runUntil([&] { return player.stepped() >= stepped + 3 * engine::kFramesPerSecond; });
  };
  settle();  // The title opens by fading in.
  EXPECT_EQ(presented(60), 0) << "the still title";

  const auto post = [](SDL_Event event) { SDL_PushEvent(&event); };
  const std::pair<const char*, SDL_Event> losses[] = {
      {"exposed", {.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_EXPOSED}}},
      {"resized", {.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_SIZE_CHANGED}}},
      {"restored", {.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}}},
      {"its drawing lost", {.type = SDL_RENDER_TARGETS_RESET}},
      {"its context lost", {.type = SDL_RENDER_DEVICE_RESET}},
  };
  for (const auto& [what, event] : losses) {
    post(event);
    EXPECT_EQ(presented(1), 1) << what;
    EXPECT_EQ(presented(10), 0) << what << ", and then nothing";
  }

  const engine::Point play = player.button(shell::calls::kPlay)->stageBounds().centre();
  player.press(play);
  EXPECT_EQ(presented(1), 1) << "a tap's highlight";
  EXPECT_EQ(presented(10), 0) << "held";
  player.release(play);
  EXPECT_EQ(presented(1), 1) << "the first frame of the fade";
  player.waitFor(shell::SceneId::house);
  player.runUntil([&] { return !test::house(player).busy(); });
  settle();
  EXPECT_EQ(presented(60), 0) << "the still world map";

  player.jumpTo(shell::SceneId::menu);
  test::startMelee(player);
  EXPECT_EQ(presented(30, [&] { test::useSkills(player); }), 30) << "the heaviest fight";
}

}  // namespace
}  // namespace isles::host
