/*
 * Opens links through SDL: an empty address does nothing, and a failure only logs a warning.
 */
#include <SDL.h>

#include "host/system.h"

namespace isles::host {

void SystemBrowser::open(const std::string& address) {
  if (!address.empty() && SDL_OpenURL(address.c_str()) != 0) {
    log_.warn("cannot open " + address + ": " + SDL_GetError());
  }
}

}  // namespace isles::host
