#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/folders.h"

namespace isles::host {

/// The application folder of the web edition. What the game reads whole before it can start (the
/// poses, the sea charts, the fonts' descriptors) is in the program's own package; what a scene
/// queues comes over HTTP, relative to the page, so that a site in a sub-folder works.
///
/// A file that is asked for again while it is on its way, or still held, is not fetched again: all
/// who ask share the one request.
class HttpFolder final : public engine::ApplicationFolder {
 public:
  /// `package` is where the program's package puts its files.
  explicit HttpFolder(std::filesystem::path package) : package_(std::move(package)) {}

  std::string read(const std::string& path) const override { return package_.read(path); }
  std::shared_ptr<engine::PendingFile> fetch(const std::string& path) const override;

 private:
  DiskApplicationFolder package_;
  mutable std::map<std::string, std::weak_ptr<engine::PendingFile>> requests_;
};

/// Starts fetching `path`, relative to the page, into `file`.
void fetchOverHttp(const std::string& path, std::shared_ptr<engine::PendingFile> file);

}  // namespace isles::host
