#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/device.h"

namespace isles::host {

/// Files that come from far away, one request for each however many ask: a file that is asked for
/// again while it is on its way, or while anyone still holds it, is not asked for again.
class SharedRequests {
 public:
  /// Asks for `path`, to come into the file.
  using Start = std::function<void(const std::string& path, std::shared_ptr<engine::PendingFile>)>;

  explicit SharedRequests(Start start) : start_(std::move(start)) {}

  std::shared_ptr<engine::PendingFile> fetch(const std::string& path);

 private:
  Start start_;
  std::map<std::string, std::weak_ptr<engine::PendingFile>> requests_;
};

}  // namespace isles::host
