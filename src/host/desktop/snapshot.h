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
  explicit Snapshot(std::filesystem::path appDir);
  ~Snapshot();

  /// The picture is the list's stage at the list's pixel scale.
  Pixels draw(const engine::DrawList& list);
  /// Makes the file's folder if need be.
  void save(const engine::DrawList& list, const std::filesystem::path& png);

 private:
  struct Studio;
  std::unique_ptr<Studio> studio_;
};

}  // namespace isles::host
