// A page's canvas has no icon of its own, and SDL none to set there: the tab shows the page's,
// which is the same picture, written into the page by the build.

#include "host/window.h"

namespace isles::host {

void showIcon(SDL_Window& /*window*/, const engine::ApplicationFolder& /*files*/) {}

}  // namespace isles::host
