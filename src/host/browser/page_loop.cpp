#include "host/browser/page_loop.h"

#include <exception>

#include <emscripten.h>

#include "host/browser/page_life.h"
#include "host/system.h"

// The page's own script, in page_script.js.
extern "C" {
/// Says why the game failed: `fail` of web/page.js.
void isles_show_on_page(const char* message);
/// For whoever plays the page as a player would, such as its test: where the stage lies on the
/// canvas, by the game's own letterbox.
void isles_share_stage(void* loop);
/// The page keeps its progress up until the game draws.
void isles_tell_page_it_draws();
}

namespace isles::host {
namespace {

void passOnce(void* loop) {
  static bool drawing = false;
  try {
    auto& running = *static_cast<MainLoop*>(loop);
    running.pass();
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

void handToPage(MainLoop& loop) {
  followPage(loop);
  isles_share_stage(&loop);
  emscripten_set_main_loop_arg(passOnce, &loop, 0, false);
}

void showFailure(const std::string& message) {
  report(message);
  isles_show_on_page(message.c_str());
}

}  // namespace isles::host

extern "C" {

/// The stage's width, or with `axis` 1 its height, in the game's units.
EMSCRIPTEN_KEEPALIVE int isles_stage_side(void* loop, int axis) {
  const isles::engine::Size stage = static_cast<isles::host::MainLoop*>(loop)->letterbox().stage();
  return axis == 0 ? stage.width : stage.height;
}

/// The stage's left, top, right or bottom side, in fractions of the canvas.
EMSCRIPTEN_KEEPALIVE double isles_stage_edge(void* loop, int edge) {
  const isles::host::Letterbox box = static_cast<isles::host::MainLoop*>(loop)->letterbox();
  const isles::engine::Size stage = box.stage();
  const isles::engine::Point corner =
      box.toWindow(edge < 2 ? isles::engine::Point{0, 0}
                            : isles::engine::Point{1.0 * stage.width, 1.0 * stage.height});
  return edge % 2 == 0 ? corner.x : corner.y;
}

}  // extern "C"
