/*
 * Reads files beneath a root folder, with system errors rethrown as the engine's AssetError, and
 * finds the program's own folder and the one for the player's data.
 */
#include "host/folders.h"

#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "host/file.h"

namespace isles::host {

namespace fs = std::filesystem;

std::string DiskApplicationFolder::read(const std::string& path) const {
  try {
    return File(root_ / path, O_RDONLY).readAll();
  } catch (const std::system_error& error) {
    // A folder that cannot be entered is one cause, however many files it holds.
    fs::path folder = root_;
    // For a/b/c.txt this tests the root, then a, and leaves a/b to the test below; it stops at the
    // first folder that cannot be entered.
    for (const auto& part : fs::path(path).parent_path()) {
      if (::access(folder.c_str(), X_OK) != 0) break;
      folder /= part;
    }
    // Asked again even after a break, so that errno tells of this very folder.
    if (::access(folder.c_str(), X_OK) != 0) {
      throw engine::AssetError(
          std::system_error(errno, std::generic_category(), "cannot open " + folder.string())
              .what());
    }
    throw engine::AssetError(error.what());
  }
}

fs::path programDirectory() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path userDataDirectory() {
  // By the XDG rules, a relative path counts as none.
  const auto absolute = [](const char* path) { return path && path[0] == '/'; };
  if (const char* data = std::getenv("XDG_DATA_HOME"); absolute(data)) {
    return fs::path(data) / "ninety-isles";
  }
  const char* home = std::getenv("HOME");
  // An unset, empty or relative HOME gives way to the password database's entry for the user.
  if (!absolute(home)) {
    const passwd* user = ::getpwuid(::getuid());
    if (!user) throw std::runtime_error("no folder for the saved game: set HOME or XDG_DATA_HOME");
    home = user->pw_dir;
  }
  return fs::path(home) / ".local/share/ninety-isles";
}

}  // namespace isles::host
