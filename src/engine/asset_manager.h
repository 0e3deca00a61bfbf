#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/atlas.h"

namespace isles::engine {

/// Loads atlases, and sounds where they are asked of it, in the background, and finds pictures in
/// the atlases that are loaded.
class AssetManager {
 public:
  using Progress = std::function<void(double ratio)>;

  AssetManager(const ApplicationFolder& files, Graphics& graphics, Mixer& mixer)
      : files_(files), graphics_(graphics), mixer_(mixer) {}

  /// Queues `path`.png and `path`.xml, drawn at `scale` pixels to the stage unit. The atlas will
  /// be known by its file name; if one of that name is loaded already, it is kept.
  void enqueue(const std::string& path, double scale);
  /// Starts loading the mp3 `path` at once, and counts it in the next load. The sound is known by
  /// its file name without the ending; if one of that name is known already, it is kept.
  void enqueueSound(const std::string& path);
  /// Starts loading what is queued. `progress` hears of it from update(), and of ratio 1 exactly
  /// once, at the end; with nothing queued it hears that at once. A load that is still running is
  /// taken over: its atlases arrive with the new ones, and only the new `progress` is called.
  void loadQueue(Progress progress);
  /// Call between frames. Throws AssetError for a broken atlas.
  void update();
  bool loading() const { return !loading_.empty() || !loadingSounds_.empty(); }

  void removeAtlas(std::string_view name);
  bool hasAtlas(std::string_view name) const { return atlases_.contains(name); }

  /// Throws AssetError if no loaded atlas has it.
  PictureRef picture(std::string_view name) const;
  /// All pictures whose names begin with `prefix`, in alphabetical order. Throws if there is none.
  std::vector<PictureRef> pictures(std::string_view prefix) const;
  /// One that has been queued, loaded or not. Throws AssetError if none has that name.
  std::shared_ptr<Sound> sound(std::string_view name) const;

 private:
  struct Request {
    std::string path;
    double scale = 1;
  };
  using Atlases = std::map<std::string, std::shared_ptr<Atlas>, std::less<>>;
  using Named = std::pair<std::string, std::shared_ptr<Atlas>>;

  /// Of the atlases and sounds of this load.
  std::ptrdiff_t loaded();

  const ApplicationFolder& files_;
  Graphics& graphics_;
  Mixer& mixer_;
  std::vector<Request> queue_;
  std::vector<std::shared_ptr<Sound>> queuedSounds_;
  std::vector<Named> loading_;  ///< In the order of the queue, which is that of their requests.
  std::vector<std::shared_ptr<Sound>> loadingSounds_;
  Atlases atlases_;
  std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds_;
  Progress progress_;
};

}  // namespace isles::engine
