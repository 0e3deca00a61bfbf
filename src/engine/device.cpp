#include "engine/device.h"

namespace isles::engine {

bool PendingFile::ready() const {
  if (failure_) throw AssetError(*failure_);
  return contents_.has_value();
}

std::shared_ptr<PendingFile> ApplicationFolder::fetch(const std::string& path) const {
  auto file = std::make_shared<PendingFile>();
  try {
    file->arrive(read(path));
  } catch (const AssetError& error) {
    file->fail(error.what());
  }
  return file;
}

}  // namespace isles::engine
