#pragma once

#include <filesystem>
#include <utility>

#include "engine/device.h"

namespace isles::host {

/// May be read from any thread.
class DiskApplicationFolder final : public engine::ApplicationFolder {
 public:
  explicit DiskApplicationFolder(std::filesystem::path root) : root_(std::move(root)) {}

  std::string read(const std::string& path) const override;

 private:
  std::filesystem::path root_;
};

/// The folder of the running program, whatever the working directory.
std::filesystem::path programDirectory();
/// `ninety-isles` in $XDG_DATA_HOME, or else in ~/.local/share.
std::filesystem::path userDataDirectory();

}  // namespace isles::host
