#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

class Descriptor;

/// A texture and the pictures on it. It has none until it is ready.
class Atlas {
 public:
  /// Fetches the descriptor `path`.xml, and then loads `path`.png, which has `scale` pixels to the
  /// stage unit, as `need` says.
  Atlas(ApplicationFolder& files, Graphics& graphics, std::string path, double scale, Need need);
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;
  /// Reads the descriptor at once, for a caller that cannot wait for it. Throws AssetError.
  static std::shared_ptr<const Atlas> readNow(const ApplicationFolder& files, Graphics& graphics,
                                              const std::string& path, double scale);

  /// From now on a scene waits for what of it is still on its way.
  void raise(ApplicationFolder& files);
  /// Moves the loading on. Throws AssetError for a missing or broken file.
  bool ready();
  /// Whether its files have come, which ready() has read: all that is left is the device's work.
  bool fetched() const { return !descriptor_ && texture_ && texture_->fetched(); }
  /// The pictures whose names begin with `prefix`, in alphabetical order.
  std::span<const Picture> withPrefix(std::string_view prefix) const;
  const Picture* find(std::string_view name) const;
  /// Without the ending of either file.
  const std::string& path() const { return path_; }

 private:
  Atlas(Graphics& graphics, std::string path, double scale)
      : graphics_(graphics), path_(std::move(path)), scale_(scale) {}
  void describe(const Descriptor& descriptor);
  /// Reads the descriptor as soon as it comes, between frames as the device fills it in, so that
  /// the picture is asked for then rather than at the next frame's `ready`.
  void describeOnArrival();

  Graphics& graphics_;
  std::string path_;
  double scale_;
  std::shared_ptr<PendingFile> descriptor_;  ///< Until it has been read.
  std::shared_ptr<const void> expected_;     ///< The picture on its way, until it is loaded.
  std::shared_ptr<Texture> texture_;
  bool waited_ = false;  ///< Whether a scene waits for it.
  std::vector<Picture> pictures_;
  /// What the descriptor's arrival finds this atlas by, which goes with it.
  std::shared_ptr<Atlas*> self_;
};

}  // namespace isles::engine
