#include "host/browser/page_life.h"

#include <exception>

#include <emscripten.h>

#include "host/browser/page_loop.h"

namespace isles::host {
namespace {

// NOLINTBEGIN: the page's side, in its own language.
// clang-format off
EM_JS(void, listenToThePage, (void* loop), {
  // A game that has failed is told nothing more.
  const tell = function(shown) {
    if (!Module.hasFailed()) Module._isles_page_shown(loop, shown ? 1 : 0);
  };
  // A phone turned upright hides the game behind the page's request to turn it back.
  const seen = function() {
    return document.visibilityState === "visible" && !(Module.upright && Module.upright());
  };
  document.addEventListener("visibilitychange", function() { tell(seen()); });
  window.addEventListener("resize", function() { tell(seen()); });
  window.addEventListener("pagehide", function() { tell(false); });
  window.addEventListener("pageshow", function() { tell(seen()); });
  tell(seen());
});
// clang-format on
// NOLINTEND

int dropFocus(void* /*unused*/, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 1;
  const auto change = event->window.event;
  return change != SDL_WINDOWEVENT_FOCUS_LOST && change != SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
}

}  // namespace

void followPage(MainLoop& loop) {
  SDL_SetEventFilter(dropFocus, nullptr);
  listenToThePage(&loop);
}

}  // namespace isles::host

extern "C" EMSCRIPTEN_KEEPALIVE void isles_page_shown(void* loop, int shown) {
  try {
    static_cast<isles::host::MainLoop*>(loop)->setHidden(shown == 0);
  } catch (const std::exception& error) {
    emscripten_cancel_main_loop();
    isles::host::showFailure(error.what());
  }
}
