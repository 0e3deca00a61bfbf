#include "engine/asset_manager.h"

#include <algorithm>
#include <utility>

namespace isles::engine {
namespace {

std::string fileName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

std::string soundName(const std::string& path) {
  const std::string file = fileName(path);
  return file.substr(0, file.rfind('.'));
}

/// What a sound that was never started plays.
class Silence final : public Voice {
 public:
  void setVolume(double) override {}
  void setPaused(bool) override {}
  bool finished() const override { return true; }
};

}  // namespace

/// A sound whose loading waits for its turn.
class QueuedSound final : public Sound {
 public:
  explicit QueuedSound(std::string path) : path_(std::move(path)) {}

  void start(Mixer& mixer) {
    if (!sound_) sound_ = mixer.load(path_);
  }
  bool started() const { return sound_ != nullptr; }
  const std::string& path() const { return path_; }

  std::unique_ptr<Voice> play(const Playback& playback) override {
    if (!sound_) return std::make_unique<Silence>();
    return sound_->play(playback);
  }
  bool loaded() const override { return sound_ && sound_->loaded(); }
  bool arrived() const override { return loaded(); }

 private:
  std::string path_;
  std::shared_ptr<Sound> sound_;
};

void AssetManager::enqueue(const std::string& path, double scale) {
  queue_.push_back({path, scale});
}

void AssetManager::enqueueSound(const std::string& path) {
  auto& sound = sounds_[soundName(path)];
  if (sound) return;
  sound = std::make_shared<QueuedSound>(path);
  ahead_.push_back({path});
}

void AssetManager::planAhead(const std::vector<Ahead>& plan) {
  std::vector<Ahead> ordered;
  const auto planned = [&](const std::string& path) {
    return std::ranges::find(ordered, path, &Ahead::path) != ordered.end();
  };
  for (const Ahead& next : plan) {
    if (!planned(next.path)) ordered.push_back(next);
  }
  for (Ahead& before : ahead_) {
    if (!planned(before.path)) ordered.push_back(std::move(before));
  }
  // What is on its way already goes on by the new plan too.
  ranked_.clear();
  std::vector<std::string> prefixes;
  for (const Ahead& one : ordered) {
    ranked_.push_back(one.path);
    prefixes.push_back(one.scale > 0 ? one.path + '.' : one.path);
  }
  files_.rankAhead(prefixes);
  ahead_ = std::move(ordered);
}

std::shared_ptr<Atlas> AssetManager::takeAhead(const std::string& name) {
  std::erase_if(ahead_,
                [&](const Ahead& one) { return one.scale > 0 && fileName(one.path) == name; });
  const auto coming = std::ranges::find(atlasesAhead_, name, &Named::first);
  if (coming == atlasesAhead_.end()) return nullptr;
  auto atlas = std::move(coming->second);
  atlasesAhead_.erase(coming);
  return atlas;
}

void AssetManager::loadQueue(Progress progress) {
  std::vector<std::pair<std::size_t, Request>> anew;  ///< By their places in `loading_`.
  for (auto& [path, scale] : std::exchange(queue_, {})) {
    const std::string name = fileName(path);
    if (std::ranges::find(loading_, name, &Named::first) != loading_.end()) continue;
    auto atlas = takeAhead(name);
    if (atlas) atlas->raise(files_);  // The device lets it go before what is still ahead.
    if (const auto loaded = atlases_.find(name); loaded != atlases_.end()) atlas = loaded->second;
    if (!atlas) anew.emplace_back(loading_.size(), Request{std::move(path), scale});
    loading_.emplace_back(name, std::move(atlas));
  }
  // Asked for only once all that was on its way is raised: the device knows the scene's whole set
  // before its first new file, and breaks off none of it to let that one go first.
  for (const auto& [at, request] : anew) {
    loading_[at].second =
        std::make_shared<Atlas>(files_, graphics_, request.path, request.scale, Need::waited);
  }
  if (loading()) {
    progress_ = std::move(progress);
    loaded();  // Files that are here already go on to their pictures at once.
  } else {
    progress(1);
  }
}

void AssetManager::update() {
  if (loading()) {
    const auto done = loaded();
    const auto all = std::ssize(loading_);
    if (done < all) {
      progress_(static_cast<double>(done) / static_cast<double>(all));
      workAhead();
      return;
    }
    for (auto& [name, atlas] : std::exchange(loading_, {})) atlases_[name] = std::move(atlas);
    std::exchange(progress_, {})(1);  // It may well start the next load.
  }
  workAhead();
}

std::ptrdiff_t AssetManager::loaded() {
  // Every atlas is asked, so that each moves on to its picture as soon as it can.
  std::ptrdiff_t done = 0;
  for (const auto& [name, atlas] : loading_) done += atlas->ready() ? 1 : 0;
  return done;
}

void AssetManager::workAhead() {
  std::erase_if(soundsAhead_, [](const auto& sound) { return sound->loaded(); });
  std::erase_if(atlasesAhead_, [&](Named& coming) {
    try {
      if (!coming.second->ready()) return false;
      atlases_[coming.first] = std::move(coming.second);
    } catch (const AssetError&) {
      // Not needed yet: the scene that needs it fetches it again, and says so if it still fails.
    }
    return true;
  });
  // Those on their way go on, but the scene's own files go first: once they are all here, what
  // is left is the device's work on them, such as decoding, which leaves the line free. Not before
  // the first plan, though, which the scene that is loading is about to make: until then what is
  // ahead is only the sounds in the order they were made known.
  const auto fetched = [](const Named& one) { return one.second->fetched(); };
  if (loading() && (ranked_.empty() || !std::ranges::all_of(loading_, fetched))) return;
  const auto rankOf = [&](const std::string& path) {
    return std::ranges::find(ranked_, path) - ranked_.begin();
  };
  // What a later plan puts after the next to start holds no place: the device lets it wait.
  const auto placesTaken = [&] {
    const auto next = rankOf(ahead_.front().path);
    const auto before = [&](const std::string& path) { return rankOf(path) < next; };
    return static_cast<std::size_t>(
        std::ranges::count_if(atlasesAhead_,
                              [&](const Named& one) { return before(one.second->path()); }) +
        std::ranges::count_if(soundsAhead_, [&](const auto& one) { return before(one->path()); }));
  };
  while (!ahead_.empty() && placesTaken() < kAheadAtOnce) {
    const Ahead next = std::move(ahead_.front());
    ahead_.erase(ahead_.begin());
    startAhead(next);
  }
}

void AssetManager::startAhead(const Ahead& next) {
  if (next.scale == 0) {
    const auto found = sounds_.find(soundName(next.path));
    if (found == sounds_.end() || found->second->started()) return;
    found->second->start(mixer_);
    if (!found->second->loaded()) soundsAhead_.push_back(found->second);
    return;
  }
  const std::string name = fileName(next.path);
  if (atlases_.contains(name) ||
      std::ranges::find(atlasesAhead_, name, &Named::first) != atlasesAhead_.end()) {
    return;  // Here, or on its way.
  }
  auto atlas = std::make_shared<Atlas>(files_, graphics_, next.path, next.scale, Need::ahead);
  atlasesAhead_.emplace_back(name, std::move(atlas));
}

bool AssetManager::soundsLoaded() const {
  return std::ranges::all_of(sounds_, [](const auto& sound) { return sound.second->loaded(); });
}

std::vector<std::string> AssetManager::comingAhead() const {
  std::vector<std::string> paths;
  for (const auto& sound : soundsAhead_) paths.push_back(sound->path());
  for (const auto& [name, atlas] : atlasesAhead_) paths.push_back(atlas->path());
  return paths;
}

void AssetManager::removeAtlas(std::string_view name) {
  if (const auto found = atlases_.find(name); found != atlases_.end()) atlases_.erase(found);
}

PictureRef AssetManager::picture(std::string_view name) const {
  for (const auto& [atlasName, atlas] : atlases_) {
    if (const Picture* picture = atlas->find(name)) return {atlas, picture};
  }
  throw AssetError("no loaded atlas has the picture " + std::string(name));
}

std::shared_ptr<Sound> AssetManager::sound(std::string_view name) const {
  const auto found = sounds_.find(name);
  if (found == sounds_.end()) throw AssetError("no sound was loaded as " + std::string(name));
  return found->second;
}

std::vector<PictureRef> AssetManager::pictures(std::string_view prefix) const {
  std::vector<PictureRef> found;
  for (const auto& [atlasName, atlas] : atlases_) {
    for (const Picture& picture : atlas->withPrefix(prefix)) found.emplace_back(atlas, &picture);
  }
  if (found.empty()) throw AssetError("no loaded atlas has the clip " + std::string(prefix));
  std::ranges::sort(found, {}, &Picture::name);
  return found;
}

}  // namespace isles::engine
