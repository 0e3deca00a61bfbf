/*
 * Moves whole files in and out of memory as raw bytes and owns temporary folders, reporting failed
 * reads, writes and folder creation as exceptions that name the path.
 */
#include "bake_common/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace isles::bake {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  const std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(fs::absolute(path).parent_path());
  std::ofstream file(path, std::ios::binary);
  // The flush forces buffered bytes out now, so that a full disk throws here and doesn't go
  // unnoticed when the stream closes.
  if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the X's inside this string, so afterwards it holds the real path.
  std::string name = fs::temp_directory_path() / "isles-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + name);
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  // Taking an error code keeps remove_all from throwing out of a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace isles::bake
