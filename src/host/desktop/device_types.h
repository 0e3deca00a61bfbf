#pragma once

// What the desktop's host is made of, where the browser's differs.

#include <SDL.h>

#include "host/desktop/user_folder.h"
#include "host/folders.h"
#include "host/upload.h"

namespace isles::host {

/// The application's files, in the program's folder.
using ApplicationFiles = DiskApplicationFolder;
/// The player's, in a folder of the player's own.
using UserFiles = DiskUserFolder;

/// The desktop decodes on threads of its own, and a frame waits for a scene's atlases anyway.
inline UploadAllowance uploadAllowance() {
  return UploadAllowance::unlimited();
}

/// What the desktop asks of SDL before the window opens.
struct DeviceHints {
  DeviceHints() {
    // Left to itself, SDL would turn the desktop's compositor off for our window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  }
};

}  // namespace isles::host
