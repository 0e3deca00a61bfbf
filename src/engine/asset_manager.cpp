#include "engine/asset_manager.h"

#include <algorithm>
#include <utility>

namespace isles::engine {
namespace {

/// Enough to keep a line busy with small files, and few enough that the pictures of the next
/// scene are not queued behind them in the browser.
constexpr std::size_t kSoundsAtOnce = 4;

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

  void start(Mixer& mixer) { sound_ = mixer.load(path_); }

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

void AssetManager::enqueueSound(const std::string& path, bool first) {
  const std::string file = path.substr(path.rfind('/') + 1);
  auto& sound = sounds_[file.substr(0, file.rfind('.'))];
  if (sound) return;
  sound = std::make_shared<QueuedSound>(path);
  const auto later = std::ranges::find(waitingSounds_, false, &SoundTurn::first);
  waitingSounds_.insert(first ? later : waitingSounds_.end(), {sound, first});
}

void AssetManager::loadQueue(Progress progress) {
  for (const auto& [path, scale] : std::exchange(queue_, {})) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (std::ranges::find(loading_, name, &Named::first) != loading_.end()) continue;
    const auto loaded = atlases_.find(name);
    loading_.emplace_back(name, loaded != atlases_.end()
                                    ? loaded->second
                                    : std::make_shared<Atlas>(files_, graphics_, path, scale));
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
      return;
    }
    for (auto& [name, atlas] : std::exchange(loading_, {})) atlases_[name] = std::move(atlas);
    std::exchange(progress_, {})(1);  // It may well start the next load.
  }
  startSounds();
}

std::ptrdiff_t AssetManager::loaded() {
  // Every atlas is asked, so that each moves on to its picture as soon as it can.
  std::ptrdiff_t done = 0;
  for (const auto& [name, atlas] : loading_) done += atlas->ready() ? 1 : 0;
  return done;
}

void AssetManager::startSounds() {
  std::erase_if(comingSounds_, [](const SoundTurn& turn) { return turn.sound->loaded(); });
  if (loading()) return;  // Those on their way go on, but the pictures go first.
  while (!waitingSounds_.empty()) {
    const bool firstComing = std::ranges::any_of(comingSounds_, &SoundTurn::first);
    const bool room = waitingSounds_.front().first
                          ? comingSounds_.empty()
                          : !firstComing && comingSounds_.size() < kSoundsAtOnce;
    if (!room) return;
    SoundTurn& next = comingSounds_.emplace_back(std::move(waitingSounds_.front()));
    waitingSounds_.erase(waitingSounds_.begin());
    next.sound->start(mixer_);
  }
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
