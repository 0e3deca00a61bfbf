#include "engine/asset_manager.h"

#include <algorithm>
#include <utility>

namespace isles::engine {

void AssetManager::enqueue(const std::string& path, double scale) {
  queue_.push_back({path, scale});
}

void AssetManager::enqueueSound(const std::string& path) {
  const std::string file = path.substr(path.rfind('/') + 1);
  auto& sound = sounds_[file.substr(0, file.rfind('.'))];
  if (!sound) queuedSounds_.push_back(sound = mixer_.load(path));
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
  loadingSounds_.insert(loadingSounds_.end(), queuedSounds_.begin(), queuedSounds_.end());
  queuedSounds_.clear();
  if (loading()) {
    progress_ = std::move(progress);
    loaded();  // Files that are here already go on to their pictures at once.
  } else {
    progress(1);
  }
}

void AssetManager::update() {
  if (!loading()) return;
  const auto done = loaded();
  const auto all = std::ssize(loading_) + std::ssize(loadingSounds_);
  if (done < all) {
    progress_(static_cast<double>(done) / static_cast<double>(all));
    return;
  }
  for (auto& [name, atlas] : std::exchange(loading_, {})) atlases_[name] = std::move(atlas);
  loadingSounds_.clear();
  std::exchange(progress_, {})(1);  // It may well start the next load.
}

std::ptrdiff_t AssetManager::loaded() {
  // Every atlas is asked, so that each moves on to its picture as soon as it can.
  std::ptrdiff_t done = 0;
  for (const auto& [name, atlas] : loading_) done += atlas->ready() ? 1 : 0;
  return done + std::ranges::count_if(loadingSounds_, &Sound::loaded);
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
