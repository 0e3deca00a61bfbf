#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device.h"
#include "engine/draw_list.h"

namespace isles::engine {

/// A named rectangle of a texture.
struct Picture {
  std::string name;
  Texture* texture = nullptr;
  TextureArea area;
  double width = 0;  ///< In stage units.
  double height = 0;
  Rect ink;             ///< The part that `area` shows. The margins around it are transparent.
  bool opaque = false;  ///< Nothing shows through the ink.
};

/// Keeps the picture's whole atlas alive, even after the asset manager has dropped it.
using PictureRef = std::shared_ptr<const Picture>;

/// A texture and the pictures on it.
class Atlas {
 public:
  /// Reads the descriptor `path`.xml and starts loading `path`.png, which has `scale` pixels to
  /// the stage unit. Throws AssetError.
  Atlas(const ApplicationFolder& files, Graphics& graphics, const std::string& path, double scale);

  bool ready() const { return texture_->ready(); }
  /// The pictures whose names begin with `prefix`, in alphabetical order.
  std::span<const Picture> withPrefix(std::string_view prefix) const;
  const Picture* find(std::string_view name) const;

 private:
  std::shared_ptr<Texture> texture_;
  std::vector<Picture> pictures_;
};

}  // namespace isles::engine
