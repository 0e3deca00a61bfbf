#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace isles::bake {

/// Throws, naming the file.
std::string readFile(const std::filesystem::path& path);
/// Makes the file's folder if need be. Throws, naming the file.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

/// A temporary folder that goes, with all that is in it, when this object does.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace isles::bake
