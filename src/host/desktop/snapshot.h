#pragma once

#include <filesystem>
#include <memory>

#include "engine/draw_list.h"
#include "host/pixels.h"

namespace isles::host {

/// Draws frames with the game's own renderer, off screen and with no display. The lists may hold
/// anyone's textures: the real ones are loaded by their paths, and kept for the next frame.
class Snapshot {
 public:
  /// `window` is the size in pixels of the window that `show` presents on.
  explicit Snapshot(std::filesystem::path appDir, engine::Size window = {1, 1});
  ~Snapshot();

  /// The picture is the list's stage at the list's pixel scale.
  Pixels draw(const engine::DrawList& list);
  /// Makes the file's folder if need be.
  void save(const engine::DrawList& list, const std::filesystem::path& png);

  /// Presents the list over the whole window as the main loop does (`Renderer::present`), or with
  /// `always` whatever it shows. Gives whether it presented.
  bool show(const engine::DrawList& list, bool always = false);
  /// What the window shows: off screen, what was last presented.
  Pixels shown();

 private:
  struct Studio;
  engine::DrawList withOwnTextures(const engine::DrawList& list);

  std::unique_ptr<Studio> studio_;
};

}  // namespace isles::host
