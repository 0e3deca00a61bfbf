// On the desktop the window shows the game's icon.

#include "host/pixels.h"
#include "host/window.h"

namespace isles::host {

void showIcon(SDL_Window& window, const engine::ApplicationFolder& files) {
  Pixels icon = readPng(files, "head/hd/atlas_icon.png");
  const auto surface =
      own(SDL_CreateRGBSurfaceWithFormatFrom(icon.data.data(), icon.size.width, icon.size.height,
                                             32, icon.bytesPerRow(), SDL_PIXELFORMAT_RGBA32),
          "cannot make the window's icon");
  SDL_SetWindowIcon(&window, surface.get());
}

}  // namespace isles::host
