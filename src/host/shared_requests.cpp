#include "host/shared_requests.h"

namespace isles::host {

std::shared_ptr<engine::PendingFile> SharedRequests::fetch(const std::string& path) {
  std::weak_ptr<engine::PendingFile>& request = requests_[path];
  if (auto shared = request.lock()) return shared;
  auto file = std::make_shared<engine::PendingFile>();
  request = file;
  start_(path, file);
  return file;
}

}  // namespace isles::host
