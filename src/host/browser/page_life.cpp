#include "host/browser/page_life.h"

#include <exception>
#include <string>

#include <emscripten.h>

#include "host/browser/page_loop.h"

namespace isles::host {
namespace {

// NOLINTBEGIN: the page's side, in its own language.
// clang-format off
EM_JS(void, listenToThePage, (void* loop), {
  // A game that has failed, or lost its screen, is told nothing more.
  const tell = function(shown) {
    if (!Module.hasFailed() && !Module.islesScreenLost) Module._isles_page_shown(loop, shown ? 1 : 0);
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

// The browser may take the WebGL context away, as a phone short of memory does, and give it back
// later: or never, and then only a new page draws again. Whatever was drawn with it is gone, and
// the picture reader's context is lost with it, so the page comes back as a new page, from the
// saved game: the game is saved at once, and says so on the page until then.
EM_JS(void, listenToTheScreen, (void* loop), {
  Module.canvas.addEventListener("webglcontextlost", function(event) {
    event.preventDefault();  // Or the browser would never give it back.
    if (Module.islesScreenLost || Module.hasFailed()) return;
    Module.islesScreenLost = true;
    Module._isles_screen_lost(loop);
  });
  Module.canvas.addEventListener("webglcontextrestored", function() {
    if (Module.islesScreenLost && !Module.hasFailed()) Module._isles_screen_back(loop, 0);
  });
});

/// Says over the page that the screen is gone, and why the game could not be saved if it could
/// not. A tap goes on at once, as a new page.
EM_JS(void, sayScreenLost, (void* loop, const char* failure), {
  if (Module.screenLost) Module.screenLost(UTF8ToString(failure), function() { Module._isles_screen_back(loop, 1); });
});

EM_JS(void, reloadPage, (), { location.reload(); });

// clang-format on
// NOLINTEND

/// Runs a call of the page's, which ends the game if it throws.
template <class Call>
void fromPage(Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    emscripten_cancel_main_loop();
    showFailure(error.what());
  }
}

int dropFocus(void* /*unused*/, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 1;
  const auto change = event->window.event;
  return change != SDL_WINDOWEVENT_FOCUS_LOST && change != SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
}

}  // namespace

void followPage(MainLoop& loop) {
  SDL_SetEventFilter(dropFocus, nullptr);
  listenToThePage(&loop);
  listenToTheScreen(&loop);
}

}  // namespace isles::host

using isles::host::MainLoop;

extern "C" {

EMSCRIPTEN_KEEPALIVE void isles_page_shown(void* loop, int shown) {
  isles::host::fromPage([&] { static_cast<MainLoop*>(loop)->setHidden(shown == 0); });
}

EMSCRIPTEN_KEEPALIVE void isles_screen_lost(void* loop) {
  isles::host::fromPage([&] {
    const std::string failure = static_cast<MainLoop*>(loop)->loseScreen();
    isles::host::sayScreenLost(loop, failure.c_str());
  });
}

/// Reloads the page once the game is saved; `anyway`, as the player asks, even if it cannot be.
EMSCRIPTEN_KEEPALIVE void isles_screen_back(void* loop, int anyway) {
  isles::host::fromPage([&] {
    const std::string failure = static_cast<MainLoop*>(loop)->save();
    if (failure.empty() || anyway != 0) {
      isles::host::reloadPage();
    } else {
      isles::host::sayScreenLost(loop, failure.c_str());
    }
  });
}

}  // extern "C"
