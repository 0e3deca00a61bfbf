#include "host/browser/page_life.h"

#include <exception>
#include <string>

#include <emscripten.h>

#include "host/browser/page_loop.h"

// The page's side, in page_life.js and lost_screen.js: it follows the page and the screen, and
// calls back below.
extern "C" {
void isles_listen_to_page(void* loop);
void isles_listen_to_screen(void* loop);
/// Says over the page that the screen is gone, and why the game could not be saved if it could
/// not. A tap goes on at once, as a new page.
void isles_say_screen_lost(void* loop, const char* failure);
void isles_reload_page();
}

namespace isles::host {
namespace {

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
  isles_listen_to_page(&loop);
  isles_listen_to_screen(&loop);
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
    isles_say_screen_lost(loop, failure.c_str());
  });
}

/// Reloads the page once the game is saved; `anyway`, as the player asks, even if it cannot be.
EMSCRIPTEN_KEEPALIVE void isles_screen_back(void* loop, int anyway) {
  isles::host::fromPage([&] {
    const std::string failure = static_cast<MainLoop*>(loop)->save();
    if (failure.empty() || anyway != 0) {
      isles_reload_page();
    } else {
      isles_say_screen_lost(loop, failure.c_str());
    }
  });
}

}  // extern "C"
