#pragma once

#include <filesystem>

#include "host/child_process.h"
#include "host/desktop/user_folder.h"

namespace isles::host {

/// Whether a second copy, started now on the game's folder, is refused as one.
inline bool refusesASecondCopy(const std::filesystem::path& game) {
  isles::test::ChildProcess second([&] {
    try {
      const DiskUserFolder folder(game);
    } catch (const SecondCopy&) {
      return;
    }
    throw 0;
  });
  return second.wait() == 0;
}

}  // namespace isles::host
