#pragma once

#include <filesystem>

#include "host/keyed_folder.h"

namespace isles::host {

/// The player's files in the page's `localStorage`: `record.json` of the folder `ninety-isles` is
/// the key `ninety-isles/record.json`. A page that may keep nothing reads nothing, and each write
/// says that it cannot.
class LocalStorageFolder final : public KeyedFolder {
 public:
  explicit LocalStorageFolder(const std::filesystem::path& folder);
};

}  // namespace isles::host
