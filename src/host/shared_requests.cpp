/*
 * Shares one pending file among those who ask for the same path, by a weak pointer that does not
 * itself keep the file alive.
 */
#include "host/shared_requests.h"

namespace isles::host {

std::shared_ptr<engine::PendingFile> SharedRequests::fetch(const std::string& path,
                                                           engine::Need need) {
  std::weak_ptr<engine::PendingFile>& request = requests_[path];
  if (auto shared = request.lock()) {
    if (need == engine::Need::waited && raise_) raise_(path);
    return shared;
  }
  auto file = std::make_shared<engine::PendingFile>();
  // Recorded before `start_` runs, so that a fetch of the same path from within it finds this
  // request.
  request = file;
  start_(path, file, need);
  return file;
}

}  // namespace isles::host
