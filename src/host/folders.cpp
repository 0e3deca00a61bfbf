#include "host/folders.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace isles::host {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failWithErrno(const char* action, const fs::path& path) {
  const int error = errno;
  throw std::system_error(error, std::generic_category(),
                          std::string("cannot ") + action + " " + path.string());
}

/// An open file or directory. The standard streams can neither sync nor tell why they failed.
class File {
 public:
  File(fs::path path, int flags)
      : path_(std::move(path)), descriptor_(::open(path_.c_str(), flags | O_CLOEXEC, 0666)) {
    if (descriptor_ < 0) failWithErrno("open", path_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { ::close(descriptor_); }

  std::string readAll() const {
    std::string contents;
    std::array<char, 65536> block{};
    while (true) {
      const auto count = ::read(descriptor_, block.data(), block.size());
      if (count == 0) return contents;
      if (count > 0) contents.append(block.data(), static_cast<std::size_t>(count));
      if (count < 0 && errno != EINTR) failWithErrno("read", path_);
    }
  }

  void writeAll(std::string_view rest) const {
    while (!rest.empty()) {
      const auto count = ::write(descriptor_, rest.data(), rest.size());
      if (count > 0) rest.remove_prefix(static_cast<std::size_t>(count));
      if (count < 0 && errno != EINTR) failWithErrno("write", path_);
    }
  }

  /// EINVAL only says that this file system has no such thing as a sync.
  void sync() const {
    if (::fsync(descriptor_) != 0 && errno != EINVAL) failWithErrno("sync", path_);
  }

 private:
  fs::path path_;
  int descriptor_;
};

void syncDirectory(const fs::path& path) {
  File(path, O_RDONLY | O_DIRECTORY).sync();
}

void makeDirectories(const fs::path& path) {
  if (fs::exists(path)) return;
  makeDirectories(path.parent_path());
  if (fs::create_directory(path)) syncDirectory(path.parent_path());
}

}  // namespace

std::string DiskApplicationFolder::read(const std::string& path) const {
  try {
    return File(root_ / path, O_RDONLY).readAll();
  } catch (const std::system_error& error) {
    throw engine::AssetError(error.what());
  }
}

std::optional<std::string> DiskUserFolder::read(const std::string& name) const {
  if (!fs::exists(root_ / name)) return std::nullopt;
  return File(root_ / name, O_RDONLY).readAll();
}

void DiskUserFolder::write(const std::string& name, const std::string& contents) {
  makeDirectories(fs::absolute(root_));
  const File file(root_ / name, O_WRONLY | O_CREAT | O_TRUNC);
  file.writeAll(contents);
  file.sync();
  syncDirectory(root_);
}

void DiskUserFolder::rename(const std::string& from, const std::string& to) {
  fs::rename(root_ / from, root_ / to);
  syncDirectory(root_);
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
  if (!absolute(home)) {
    const passwd* user = ::getpwuid(::getuid());
    if (!user) throw std::runtime_error("no folder for the saved game: set HOME or XDG_DATA_HOME");
    home = user->pw_dir;
  }
  return fs::path(home) / ".local/share/ninety-isles";
}

}  // namespace isles::host
