/*
 * Plays scripted window, touch and page events through the real main loop and checks which calls
 * reach the application, and in what order. The fixture is itself the application: the loop calls
 * `frame`, which runs the next action of the script, and the callbacks for touches, size and state
 * add a word to `told`. A quit event ends the script, so that `run` returns and the test can
 * compare the whole list.
 */
#include <deque>
#include <functional>

#include <gmock/gmock.h>

#include "host/fixed_step.h"
#include "host/host.h"
#include "scratch_folder.h"
#include "support/test_host.h"

namespace isles::host {
namespace {

using Action = std::function<void()>;
using testing::ElementsAre;

// The closure keeps its own copy of the event and is mutable because SDL takes a pointer that is
// not const; SDL then copies the event into its queue.
Action post(SDL_Event event) {
  return [event]() mutable { SDL_PushEvent(&event); };
}
Action window(Uint8 change) {
  return post({.window = {.type = SDL_WINDOWEVENT, .event = change}});
}
Action mouse(Uint32 type) {
  return post({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = 20, .y = 20}});
}

const Action kPress = mouse(SDL_MOUSEBUTTONDOWN);
const Action kRelease = mouse(SDL_MOUSEBUTTONUP);
const Action kLoseFocus = window(SDL_WINDOWEVENT_FOCUS_LOST);
const Action kGainFocus = window(SDL_WINDOWEVENT_FOCUS_GAINED);

/// Runs on the real host, off screen, and notes what it is told.
class MainLoopTest : public testing::Test, engine::Application {
 protected:
  MainLoopTest() {
    // Set before the host is made, and with the override priority, which wins even over the
    // environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    host.emplace(Options{.size = engine::Size{160, 120}}, test::appDir(), userDir_.path);
  }

  /// Performs the actions in turn, and then closes the window.
  void play(std::deque<Action> script) {
    script_ = std::move(script);
    script_.push_back(post({.type = SDL_QUIT}));
    loop_.emplace(host->loop(*this));
    loop_->run();
  }

  /// As a browser tells of its tab, at once.
  Action hide(bool hidden) {
    // The action reads `loop_` when it runs, not when it is made: the script is built before
    // `play` makes the loop.
    return [this, hidden] { loop_->setHidden(hidden); };
  }

  /// As a browser takes the page's WebGL away; and the page then reloads, saving first.
  Action loseScreen() {
    return [this] { loop_->loseScreen(); };
  }
  Action save() {
    return [this] { loop_->save(); };
  }

  std::optional<Host> host;
  std::vector<std::string> told;

 private:
  void frame() override {
    // However slow the machine, events are read between two actions that are this far apart.
    if (++frames_ % (FixedStep::kMaxCatchUp + 1) != 0 || script_.empty()) return;
    script_.front()();
    // Only after the action returns, as popping destroys the function that would still be running.
    script_.pop_front();
  }
  void resized() override { told.emplace_back("resized"); }
  void touch(const engine::Touch& touch) override {
    told.emplace_back(touch.phase == engine::TouchPhase::began ? "press" : "release");
  }
  void deactivate() override { told.emplace_back("deactivate"); }
  void activate() override { told.emplace_back("activate"); }
  void close() override { told.emplace_back("close"); }
  engine::Size stageSize() const override { return {640, 480}; }
  void draw(engine::DrawList& /*list*/) const override {}

  test::ScratchFolder userDir_;
  std::optional<MainLoop> loop_;
  std::deque<Action> script_;
  int frames_ = 0;
};

TEST_F(MainLoopTest, TheBackgroundIsEnteredOnceAndTakesNoTouches) {
  // The first release is not told, since the press before it fell in the background; had the
  // restoring alone brought the game back, both would be told.
  play({kPress, window(SDL_WINDOWEVENT_MINIMIZED), kLoseFocus, window(SDL_WINDOWEVENT_RESTORED),
        kPress, kGainFocus, kRelease, post({.type = SDL_RENDER_DEVICE_RESET}), kPress, kRelease});
  EXPECT_THAT(
      told, ElementsAre("resized", "press", "deactivate", "activate", "press", "release", "close"));
}

TEST_F(MainLoopTest, AHiddenPageIsTheBackgroundOnce) {
  play({kPress, hide(true), hide(true), kRelease, kPress, hide(false), hide(false), kPress,
        kRelease});
  EXPECT_THAT(
      told, ElementsAre("resized", "press", "deactivate", "activate", "press", "release", "close"));
}

TEST_F(MainLoopTest, AScreenTakenAwayIsTheBackgroundForGood) {
  // One `close` is for the save and one for the quit that `play` adds; neither showing the page
  // nor focus brings an `activate`.
  play({kPress, loseScreen(), kRelease, hide(true), hide(false), kGainFocus, kPress, save()});
  EXPECT_THAT(told, ElementsAre("resized", "press", "deactivate", "close", "close"));
}

TEST_F(MainLoopTest, ACardTakesTheTouchesAndKeepsTheGameStopped) {
  engine::InterstitialService& adverts = host->device().interstitials;
  engine::Handler<> dismissed(adverts.dismissed, [this] { told.emplace_back("dismissed"); });
  dismissed.attach();
  // The last press and release go to the card, though focus is back: only its dismissal activates
  // the game.
  play({kPress, [&] { adverts.show(); }, kRelease, kLoseFocus, kGainFocus, kPress, kRelease});
  EXPECT_THAT(told,
              ElementsAre("resized", "press", "deactivate", "dismissed", "activate", "close"));
}

}  // namespace
}  // namespace isles::host
