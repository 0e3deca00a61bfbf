#include "engine/asset_manager.h"

#include <algorithm>
#include <utility>

namespace isles::engine {

void AssetManager::enqueue(const std::string& path, double scale) {
  queue_.push_back({path, scale});
}

void AssetManager::loadQueue(Progress progress) {
  for (const auto& [path, scale] : std::exchange(queue_, {})) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const auto loaded = atlases_.find(name);
    loading_[name] = loaded != atlases_.end()
                         ? loaded->second
                         : std::make_shared<Atlas>(files_, graphics_, path, scale);
  }
  if (loading()) {
    progress_ = std::move(progress);
  } else {
    progress(1);
  }
}

void AssetManager::update() {
  if (!loading()) return;
  const auto done =
      std::ranges::count_if(loading_, [](auto& entry) { return entry.second->ready(); });
  if (done < std::ssize(loading_)) {
    progress_(static_cast<double>(done) / static_cast<double>(loading_.size()));
    return;
  }
  atlases_.merge(std::exchange(loading_, {}));
  std::exchange(progress_, {})(1);  // It may well start the next load.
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
