/*
 * Locates the build's baked assets and reads them, throwing for those a test has broken.
 */
#include "support/test_host.h"

namespace isles::test {

std::filesystem::path appDir() {
  return ISLES_APP_DIR;
}

std::string BuiltFiles::read(const std::string& path) const {
  if (broken.contains(path)) throw engine::AssetError(path + " is broken");
  return disk_.read(path);
}

}  // namespace isles::test
