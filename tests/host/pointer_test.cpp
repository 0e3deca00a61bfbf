/*
 * Turns tables of window sizes, and SDL events built by hand, into viewports and touches on the
 * stage. The Letterbox tests need no window, as the mapping is plain arithmetic. The PointerTest
 * ones send events through one Pointer and a fixed Letterbox, so what an event gives depends on
 * those sent before it in the same test.
 */
#include "host/pointer.h"

#include <gtest/gtest.h>

namespace isles::host {
namespace {

using engine::Size;
using engine::TouchPhase;

// An aspect past either limit is cut to it, and the rest is halved into bars. At 3440 by 1440 the
// widest screen is 1440 * 20 / 9 = 3200, which leaves 120 at each side; at 1280 by 1024 the
// tallest is 1280 * 3 / 4 = 960, which leaves 32 above and below.
TEST(Letterbox, ShapesFrom4by3To20by9FillTheWindowAndOthersGetBars) {
  const struct {
    Size window, screen;
    int left, top;
  } cases[] = {{{640, 480}, {640, 480}, 0, 0},     {{1366, 768}, {1366, 768}, 0, 0},
               {{2400, 1080}, {2400, 1080}, 0, 0}, {{3440, 1440}, {3200, 1440}, 120, 0},
               {{1280, 1024}, {1280, 960}, 0, 32}, {{600, 1000}, {600, 450}, 0, 275}};
  for (const auto& [window, screen, left, top] : cases) {
    EXPECT_EQ(playableScreen(window), screen);
    const SDL_Rect view = Letterbox(window, screen, {853, 480}).viewport();
    EXPECT_EQ(std::tuple(view.x, view.y, view.w, view.h),
              std::tuple(left, top, screen.width, screen.height));
  }
}

TEST(Letterbox, TakesAPointOfTheStageToTheWindowAndBack) {
  const struct {
    Size window, screen, stage;
  } cases[] = {{{1280, 720}, {1280, 720}, {853, 480}},
               {{3440, 1440}, {3200, 1440}, {1066, 480}},
               {{600, 1000}, {600, 450}, {640, 480}},
               {{2000, 960}, {800, 600}, {640, 480}}};
  // The last screen is smaller than its window, so it grows by 960 / 600 = 1.6 to 1280 by 960,
  // between bars of 360; stage x 0 is then 0.18 of the window's width. Points off the stage, such
  // as x -20, must come back unclamped.
  for (const auto& [window, screen, stage] : cases) {
    const Letterbox box(window, screen, stage);
    const SDL_Rect view = box.viewport();
    // The stage's corners are the viewport's.
    EXPECT_EQ(box.toWindow({0, 0}),
              (engine::Point{1.0 * view.x / window.width, 1.0 * view.y / window.height}));
    const engine::Point corner = box.toWindow({1.0 * stage.width, 1.0 * stage.height});
    EXPECT_DOUBLE_EQ(corner.x, 1.0 * (view.x + view.w) / window.width);
    EXPECT_DOUBLE_EQ(corner.y, 1.0 * (view.y + view.h) / window.height);
    for (const engine::Point point : {engine::Point{0, 0}, {100.5, 333}, {-20, 479}}) {
      const engine::Point back = box.toStage(box.toWindow(point));
      EXPECT_NEAR(back.x, point.x, 1e-9);
      EXPECT_NEAR(back.y, point.y, 1e-9);
    }
  }
}

TEST(Letterbox, TheDefaultWindowIs16by9AndFitsTheDesktop) {
  // 85% of 1920 by 1080 is 1632 by 918, exactly 102 times 16 by 9. On the upright desktop 85% of
  // the width is 918, which holds 57 whole sixteens: 912 by 513.
  EXPECT_EQ(defaultWindowSize({1920, 1080}), (Size{1632, 918}));
  EXPECT_EQ(defaultWindowSize({1080, 1920}), (Size{912, 513}));
}

/// A 4:3 game in a wide high-DPI window: bars 180 wide in the mouse's units.
class PointerTest : public testing::Test {
 protected:
  std::optional<engine::Touch> mouse(Uint32 type, int x, int y, Uint32 which = 0,
                                     Uint8 button = SDL_BUTTON_LEFT) {
    // SDL_Event is a union whose motion and button members lay out x and y differently, so the
    // type decides which one is filled.
    return read(
        type == SDL_MOUSEMOTION
            ? SDL_Event{.motion = {.type = type, .which = which, .x = x, .y = y}}
            : SDL_Event{
                  .button = {.type = type, .which = which, .button = button, .x = x, .y = y}});
  }
  std::optional<engine::Touch> finger(Uint32 type, SDL_FingerID id, SDL_TouchID device = 7) {
    return read({.tfinger = {.type = type,
                             .touchId = device,
                             .fingerId = id,
                             .x = 0.5F,
                             .y = 0.25F,
                             .windowID = 1}});
  }

 private:
  std::optional<engine::Touch> read(const SDL_Event& event) {
    // The mouse counts 1000 by 480 where the window has 2000 by 960 pixels, so one unit of the
    // mouse is one of the stage.
    return pointer_.read(event, {1000, 480}, Letterbox({2000, 960}, {800, 600}, {640, 480}));
  }

  Pointer pointer_;
};

TEST_F(PointerTest, ADragBeginsOnTheStageAndStaysOnIt) {
  EXPECT_FALSE(mouse(SDL_MOUSEMOTION, 500, 100));
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, 500, 100, 0, SDL_BUTTON_RIGHT));
  // One unit left of the stage's edge at 180: this press begins nothing, so the release after it
  // ends nothing.
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, 179, 100));
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONUP, 500, 100));

  const auto began = mouse(SDL_MOUSEBUTTONDOWN, 280, 100).value();
  EXPECT_EQ(began.phase, TouchPhase::began);
  EXPECT_NEAR(began.position.x, 100, 0.6);
  EXPECT_NEAR(began.position.y, 100, 0.6);
  EXPECT_EQ(mouse(SDL_MOUSEMOTION, 300, 100).value().phase, TouchPhase::moved);
  const auto ended = mouse(SDL_MOUSEBUTTONUP, 1200, -50).value();
  EXPECT_EQ(ended.phase, TouchPhase::ended);
  // A release outside the window still ends the drag, held to the stage's last column and first
  // row.
  EXPECT_TRUE((engine::Rect{639, 0, 1, 1}.contains(ended.position)));
  EXPECT_FALSE(mouse(SDL_MOUSEMOTION, 300, 100));
}

TEST_F(PointerTest, EchoesAndSecondFingersMakeNoTouch) {
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, 500, 120, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(finger(SDL_FINGERDOWN, 0, SDL_MOUSE_TOUCHID));
  // Half of 1000 is 500, less the bar of 180 is 320; a quarter of 480 is 120. Until this finger
  // lifts, the second finger and the mouse are ignored.
  EXPECT_EQ(finger(SDL_FINGERDOWN, 1).value().position, (engine::Point{320, 120}));
  EXPECT_FALSE(finger(SDL_FINGERDOWN, 2));
  EXPECT_FALSE(finger(SDL_FINGERUP, 2));
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, 500, 120));
  EXPECT_EQ(finger(SDL_FINGERUP, 1).value().phase, TouchPhase::ended);
  EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, 500, 120));
}

}  // namespace
}  // namespace isles::host
