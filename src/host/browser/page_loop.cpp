#include "host/browser/page_loop.h"

#include <array>
#include <exception>
#include <utility>

#include <emscripten.h>

#include "host/browser/page_life.h"
#include "host/system.h"

// The page's own script, in page_script.js.
extern "C" {
/// Says why the game failed: `fail` of web/page.js.
void isles_show_on_page(const char* message);
/// Where the stage lies on the canvas, by the game's own letterbox, each time that it moves: its
/// size in the game's units and its sides in fractions of the canvas, on the page's timeline for
/// whoever plays the page as a player would, such as its test.
void isles_stage_placed(int width, int height, double left, double top, double right,
                        double bottom);
/// The page keeps its progress up until the game draws.
void isles_tell_page_it_draws();
}

namespace isles::host {
namespace {

void placeStage(const MainLoop& loop) {
  static std::array<double, 6> placed{};
  const Letterbox box = loop.letterbox();
  const engine::Size stage = box.stage();
  const engine::Point first = box.toWindow({0, 0});
  const engine::Point last = box.toWindow({1.0 * stage.width, 1.0 * stage.height});
  const std::array<double, 6> now{
      1.0 * stage.width, 1.0 * stage.height, first.x, first.y, last.x, last.y};
  if (now == placed) return;
  placed = now;
  isles_stage_placed(stage.width, stage.height, first.x, first.y, last.x, last.y);
}

std::function<void()> afterPass;

void passOnce(void* loop) {
  static bool drawing = false;
  try {
    auto& running = *static_cast<MainLoop*>(loop);
    running.pass();
    placeStage(running);
    if (afterPass) afterPass();
    if (!drawing && running.showedPictures()) {
      drawing = true;
      isles_tell_page_it_draws();
    }
  } catch (const std::exception& error) {
    emscripten_cancel_main_loop();
    showFailure(error.what());
  }
}

}  // namespace

void handToPage(MainLoop& loop, std::function<void()> afterEachPass) {
  followPage(loop);
  placeStage(loop);
  afterPass = std::move(afterEachPass);
  if (afterPass) afterPass();
  emscripten_set_main_loop_arg(passOnce, &loop, 0, false);
}

void showFailure(const std::string& message) {
  report(message);
  isles_show_on_page(message.c_str());
}

}  // namespace isles::host
