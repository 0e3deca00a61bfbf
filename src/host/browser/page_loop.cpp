#include "host/browser/page_loop.h"

#include <exception>

#include <emscripten.h>

#include "host/browser/page_life.h"
#include "host/system.h"

namespace isles::host {
namespace {

// The page's own script: `fail` of web/index.html.
EM_JS(void, showOnPage, (const char* message), {
  if (Module.fail) Module.fail(UTF8ToString(message));
});

// The page's own script: it keeps its progress up until the game draws.
EM_JS(void, tellPageItDraws, (), {
  if (Module.drawing) Module.drawing();
});

void passOnce(void* loop) {
  static bool drawing = false;
  try {
    auto& running = *static_cast<MainLoop*>(loop);
    running.pass();
    if (!drawing && running.showedPictures()) {
      drawing = true;
      tellPageItDraws();
    }
  } catch (const std::exception& error) {
    emscripten_cancel_main_loop();
    showFailure(error.what());
  }
}

}  // namespace

void handToPage(MainLoop& loop) {
  followPage(loop);
  emscripten_set_main_loop_arg(passOnce, &loop, 0, false);
}

void showFailure(const std::string& message) {
  report(message);
  showOnPage(message.c_str());
}

}  // namespace isles::host
