#include "host/desktop/snapshot.h"

#include <map>
#include <string>
#include <utility>

#include "host/folders.h"
#include "host/renderer.h"

namespace isles::host {

struct Snapshot::Studio {
  explicit Studio(std::filesystem::path appDir) : files(std::move(appDir)) {}

  DiskApplicationFolder files;
  SdlSubsystem video{SDL_INIT_VIDEO, "cannot draw off screen"};
  /// Only there to carry the graphics context.
  SdlPtr<SDL_Window> window =
      own(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL), "cannot draw off screen");
  Renderer renderer{*window, files};
  std::map<std::string, std::shared_ptr<engine::Texture>> textures;
};

Snapshot::Snapshot(std::filesystem::path appDir) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  studio_ = std::make_unique<Studio>(std::move(appDir));
}

Snapshot::~Snapshot() = default;

Pixels Snapshot::draw(const engine::DrawList& list) {
  engine::DrawList real = list;
  real.replaceTextures([this](const engine::Texture& given) -> engine::Texture& {
    auto& texture = studio_->textures[given.path()];
    if (!texture) texture = studio_->renderer.load(given.path());
    return *texture;
  });
  return studio_->renderer.capture(real);
}

void Snapshot::save(const engine::DrawList& list, const std::filesystem::path& png) {
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path());
  writePng(draw(list), png);
}

}  // namespace isles::host
