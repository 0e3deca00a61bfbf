// A page's canvas has no icon of its own, and SDL none to set there: the tab shows the page's.

#include "host/window.h"

namespace isles::host {

void showIcon(SDL_Window& /*window*/, const engine::ApplicationFolder& /*files*/) {}

}  // namespace isles::host
