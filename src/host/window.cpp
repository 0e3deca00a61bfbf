/*
 * Connects to the display, then opens a centred OpenGL window, of the size in the options or else
 * one measured from the first display. `video_` is declared before `window_`, so the subsystem is
 * running before the window is made and stops only after it is destroyed.
 */
#include "host/window.h"

#include <string_view>

#include "host/letterbox.h"
#include "host/system.h"

namespace isles::host {
namespace {

std::unique_ptr<SdlSubsystem> connectToDisplay() {
  SDL_SetHint(SDL_HINT_APP_NAME, "Ninety Isles");
  const QuietStderr quiet;
  auto video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO, "no display");
  // Finding none, SDL falls back on a driver that shows nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // A driver that shows nothing is accepted only if the hint names that very one: "dummy" passes
  // when "dummy" was asked for, and throws without a hint. The throw also closes the subsystem,
  // through `video`.
  if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
    throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY leads to one");
  }
  SDL_StopTextInput();  // It would bring up the on-screen keyboard of a tablet.
  return video;
}

engine::Size firstSize(const Options& options) {
  if (options.size) return *options.size;
  SDL_Rect area{};
  // The usable bounds leave out what the desktop keeps for itself, such as a taskbar, which a full
  // screen covers.
  const auto measure = options.fullscreen ? SDL_GetDisplayBounds : SDL_GetDisplayUsableBounds;
  if (measure(0, &area) != 0) throw SdlError("cannot measure the display");
  return options.fullscreen ? engine::Size{area.w, area.h} : defaultWindowSize({area.w, area.h});
}

}  // namespace

Window::Window(const Options& options, const engine::ApplicationFolder& files)
    : video_(connectToDisplay()) {
  const auto [width, height] = firstSize(options);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // We draw back to front.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = own(SDL_CreateWindow("Ninety Isles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, flags),
                "cannot open a window");
  showIcon(*window_, files);
}

engine::Size Window::size() const {
  engine::Size size;
  SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  return size;
}

engine::Size Window::sizeInPixels() const {
  engine::Size size;
  // On a high-density display this can exceed `size()`: a window 800 units wide at a scale of 2
  // has 1600 pixels.
  SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
  return size;
}

}  // namespace isles::host
