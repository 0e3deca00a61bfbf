#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/device.h"

namespace isles::host {

/// Files that come from far away, one request for each however many ask: a file that is asked for
/// again while it is on its way, or while anyone still holds it, is not asked for again, but one
/// that was asked for ahead of need and is now waited for is raised.
class SharedRequests {
 public:
  /// Asks for `path`, to come into the file, as `need` says.
  using Start = std::function<void(const std::string& path, std::shared_ptr<engine::PendingFile>,
                                   engine::Need need)>;
  /// From now on a scene waits for `path`, which has been asked for.
  using Raise = std::function<void(const std::string& path)>;

  explicit SharedRequests(Start start, Raise raise = {})
      : start_(std::move(start)), raise_(std::move(raise)) {}

  std::shared_ptr<engine::PendingFile> fetch(const std::string& path,
                                             engine::Need need = engine::Need::waited);

 private:
  Start start_;
  Raise raise_;
  std::map<std::string, std::weak_ptr<engine::PendingFile>> requests_;
};

}  // namespace isles::host
