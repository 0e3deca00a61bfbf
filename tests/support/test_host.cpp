#include "support/test_host.h"

namespace isles::test {

std::filesystem::path appDir() {
  return ISLES_APP_DIR;
}

}  // namespace isles::test
