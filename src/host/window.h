#pragma once

#include "engine/device.h"
#include "host/options.h"
#include "host/sdl.h"

namespace isles::host {

/// The game's window on the desktop. Throws if there is no display.
class Window {
 public:
  Window(const Options& options, const engine::ApplicationFolder& files);

  SDL_Window& handle() const { return *window_; }
  /// In the units of mouse events.
  engine::Size size() const;
  engine::Size sizeInPixels() const;

 private:
  std::unique_ptr<SdlSubsystem> video_;
  SdlPtr<SDL_Window> window_;
};

/// Gives the window the game's icon, where the device shows one. Throws AssetError.
void showIcon(SDL_Window& window, const engine::ApplicationFolder& files);

}  // namespace isles::host
