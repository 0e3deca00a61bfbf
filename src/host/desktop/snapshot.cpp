/*
 * Draws lists off screen with the host's renderer, to return as pixels, save as a png or present
 * on a hidden window and read back. Each list is first copied and its textures replaced by ones
 * that this renderer loaded, so the caller's list stays as it was.
 */
#include "host/desktop/snapshot.h"

#include <map>
#include <string>
#include <utility>

#include "host/folders.h"
#include "host/renderer.h"

namespace isles::host {

// The order of the members matters: video starts before the window, and the renderer needs both
// window and files. They go in reverse, so the textures are released while the renderer still
// lives.
struct Snapshot::Studio {
  Studio(std::filesystem::path appDir, engine::Size size)
      : files(std::move(appDir)),
        window(own(SDL_CreateWindow("", 0, 0, size.width, size.height, SDL_WINDOW_OPENGL),
                   "cannot draw off screen")),
        size(size) {}

  DiskApplicationFolder files;
  SdlSubsystem video{SDL_INIT_VIDEO, "cannot draw off screen"};
  /// Only there to carry the graphics context, unless something is shown on it.
  SdlPtr<SDL_Window> window;
  engine::Size size;
  Renderer renderer{*window, files};
  std::map<std::string, std::shared_ptr<engine::Texture>> textures;
};

Snapshot::Snapshot(std::filesystem::path appDir, engine::Size window) {
  // Must come before the Studio, whose video member starts SDL's video and so settles the driver.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  studio_ = std::make_unique<Studio>(std::move(appDir), window);
}

Snapshot::~Snapshot() = default;

engine::DrawList Snapshot::withOwnTextures(const engine::DrawList& list) {
  engine::DrawList real = list;
  real.replaceTextures([this](const engine::Texture& given) -> engine::Texture& {
    auto& texture = studio_->textures[given.path()];
    // Loaded once for each path and kept as long as the snapshot; if loading throws, the entry
    // stays null and the next list tries again.
    if (!texture) texture = studio_->renderer.load(given.path());
    return *texture;
  });
  return real;
}

Pixels Snapshot::draw(const engine::DrawList& list) {
  return studio_->renderer.capture(withOwnTextures(list));
}

void Snapshot::save(const engine::DrawList& list, const std::filesystem::path& png) {
  // A bare file name has no parent, and there is no folder to create for it.
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path());
  writePng(draw(list), png);
}

bool Snapshot::show(const engine::DrawList& list, bool always) {
  if (always) studio_->renderer.forgetShown();
  return studio_->renderer.present(withOwnTextures(list),
                                   {0, 0, studio_->size.width, studio_->size.height});
}

Pixels Snapshot::shown() {
  return studio_->renderer.read();
}

}  // namespace isles::host
