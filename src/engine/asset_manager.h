#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/atlas.h"

namespace isles::engine {

/// Loads atlases in the background and finds pictures in those that are loaded.
class AssetManager {
 public:
  using Progress = std::function<void(double ratio)>;

  AssetManager(const ApplicationFolder& files, Graphics& graphics)
      : files_(files), graphics_(graphics) {}

  /// Queues `path`.png and `path`.xml, drawn at `scale` pixels to the stage unit. The atlas will
  /// be known by its file name; if one of that name is loaded already, it is kept.
  void enqueue(const std::string& path, double scale);
  /// Starts loading what is queued. `progress` hears of it from update(), and of ratio 1 exactly
  /// once, at the end; with nothing queued it hears that at once. A load that is still running is
  /// taken over: its atlases arrive with the new ones, and only the new `progress` is called.
  void loadQueue(Progress progress);
  /// Call between frames. Throws AssetError for a broken atlas.
  void update();
  bool loading() const { return !loading_.empty(); }

  void removeAtlas(std::string_view name);
  bool hasAtlas(std::string_view name) const { return atlases_.contains(name); }

  /// Throws AssetError if no loaded atlas has it.
  PictureRef picture(std::string_view name) const;
  /// All pictures whose names begin with `prefix`, in alphabetical order. Throws if there is none.
  std::vector<PictureRef> pictures(std::string_view prefix) const;

 private:
  struct Request {
    std::string path;
    double scale = 1;
  };
  using Atlases = std::map<std::string, std::shared_ptr<const Atlas>, std::less<>>;

  const ApplicationFolder& files_;
  Graphics& graphics_;
  std::vector<Request> queue_;
  Atlases loading_;
  Atlases atlases_;
  Progress progress_;
};

}  // namespace isles::engine
