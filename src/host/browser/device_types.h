#pragma once

// What the browser's host is made of, where the desktop's differs.

#include <SDL.h>

#include "host/browser/http_folder.h"
#include "host/browser/local_storage.h"
#include "host/upload.h"

namespace isles::host {

/// The application's files, over HTTP.
using ApplicationFiles = HttpFolder;
/// The player's, in the page's storage.
using UserFiles = LocalStorageFolder;

/// The page has one thread, which no task may hold for long: a large atlas goes to the GPU over
/// several frames, a few milliseconds of each, and more of each while a scene waits for it, which
/// leaves the frame time to draw the loader. While the game starts, nothing has been shown yet but
/// the loader, whose frames may be longer.
inline UploadAllowance uploadAllowance() {
  using std::chrono::milliseconds;
  return {{.perFrame = milliseconds(4), .waited = milliseconds(10), .starting = milliseconds(24)},
          std::size_t{256} << 10};
}

/// What the page asks of SDL before the window opens.
struct DeviceHints {
  DeviceHints() {
    // SDL swallows every key it hears, the browser's shortcuts too, and the game needs none: it
    // listens on the canvas alone, which the page never lets have the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  }
};

}  // namespace isles::host
