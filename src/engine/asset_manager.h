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
///
/// Besides the loads that a scene waits for, it can work ahead: what is planned ahead loads while
/// no scene waits, a few files at a time, in the order of the plan. A load that a scene waits for
/// goes first: nothing planned starts meanwhile, and what it needs of the plan, waiting or on its
/// way, joins it rather than coming twice.
class AssetManager {
 public:
  using Progress = std::function<void(double ratio)>;

  /// A file to load ahead of need: an atlas, drawn at `scale`, or a sound, which has no scale.
  struct Ahead {
    std::string path;
    double scale = 0;
  };

  AssetManager(ApplicationFolder& files, Graphics& graphics, Mixer& mixer)
      : files_(files), graphics_(graphics), mixer_(mixer) {}

  /// Queues `path`.png and `path`.xml, drawn at `scale` pixels to the stage unit. The atlas will
  /// be known by its file name; if one of that name is loaded already, it is kept.
  void enqueue(const std::string& path, double scale);
  /// Makes the mp3 `path` known as a sound, by its file name without the ending, and plans it ahead
  /// after all that is planned; if one of that name is known already, it is kept. Sounds are never
  /// awaited and counted in no load, and until one has come it is silent (see SoundManager).
  void enqueueSound(const std::string& path);
  /// What to load next while no scene waits, the likeliest to be needed first. It goes before all
  /// that was planned and has not started, which keeps its order after it; what has loaded or is on
  /// its way is left to come.
  void planAhead(const std::vector<Ahead>& plan);
  /// Starts loading the atlases that are queued. `progress` hears of it from update(), and of
  /// ratio 1 exactly once, at the end; with nothing queued it hears that at once. A load that is
  /// still running is taken over: its atlases arrive with the new ones, and only the new
  /// `progress` is called.
  void loadQueue(Progress progress);
  /// Call between frames. Throws AssetError for a broken atlas.
  void update();
  bool loading() const { return !loading_.empty(); }
  /// Whether every sound that was queued has loaded.
  bool soundsLoaded() const;
  /// The files planned ahead that are on their way, by path.
  std::vector<std::string> comingAhead() const;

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

  /// Of the atlases of this load.
  std::ptrdiff_t loaded();
  /// Moves on what comes ahead, and starts what is next.
  void workAhead();
  void startAhead(const Ahead& next);
  /// The atlas on its way ahead of need, or null; it leaves the plan either way.
  std::shared_ptr<Atlas> takeAhead(const std::string& name);

  ApplicationFolder& files_;
  Graphics& graphics_;
  Mixer& mixer_;
  std::vector<Request> queue_;
  std::vector<Named> loading_;  ///< In the order of the queue.
  Atlases atlases_;
  std::vector<Ahead> ahead_;         ///< Planned, and not started.
  std::vector<std::string> ranked_;  ///< The paths of the latest plan, in its order.
  std::vector<Named> atlasesAhead_;  ///< Planned, and on their way.
  std::vector<std::shared_ptr<QueuedSound>> soundsAhead_;
  std::map<std::string, std::shared_ptr<QueuedSound>, std::less<>> sounds_;
  Progress progress_;
};

}  // namespace isles::engine
