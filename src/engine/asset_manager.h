#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/atlas.h"

namespace isles::engine {

class QueuedSound;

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
  /// Queues the mp3 `path`. Sounds are loaded by themselves, never awaited and counted in no load:
  /// in the order of queueing, a few at a time, and only while no atlas is loading, so that they
  /// never hold up the pictures of a scene. One queued `first` goes before all the others, alone.
  /// Until it has come a sound is silent (see SoundManager). It is known by its file name without
  /// the ending; if one of that name is known already, it is kept.
  void enqueueSound(const std::string& path, bool first = false);
  /// Starts loading the atlases that are queued. `progress` hears of it from update(), and of
  /// ratio 1 exactly once, at the end; with nothing queued it hears that at once. A load that is
  /// still running is taken over: its atlases arrive with the new ones, and only the new
  /// `progress` is called.
  void loadQueue(Progress progress);
  /// Call between frames. Throws AssetError for a broken atlas.
  void update();
  bool loading() const { return !loading_.empty(); }
  /// Whether every sound that was queued has loaded.
  bool soundsLoaded() const { return waitingSounds_.empty() && comingSounds_.empty(); }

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

  struct SoundTurn {
    std::shared_ptr<QueuedSound> sound;
    bool first = false;
  };

  /// Of the atlases of this load.
  std::ptrdiff_t loaded();
  void startSounds();

  const ApplicationFolder& files_;
  Graphics& graphics_;
  Mixer& mixer_;
  std::vector<Request> queue_;
  std::vector<Named> loading_;  ///< In the order of the queue, which is that of their requests.
  Atlases atlases_;
  std::vector<SoundTurn> waitingSounds_;  ///< Those queued `first` ahead.
  std::vector<SoundTurn> comingSounds_;
  std::map<std::string, std::shared_ptr<QueuedSound>, std::less<>> sounds_;
  Progress progress_;
};

}  // namespace isles::engine
