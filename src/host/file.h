#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace isles::host {

/// Throws std::system_error saying that the action failed on the path, and why by errno.
[[noreturn]] void failWithErrno(const std::string& action, const std::filesystem::path& path);

/// An open file or directory. The standard streams can neither sync nor tell why they failed.
class File {
 public:
  struct Adopted {};

  File(std::filesystem::path path, int flags);
  /// Takes over a descriptor that is open already.
  File(std::filesystem::path path, int descriptor, Adopted /*unused*/)
      : path_(std::move(path)), descriptor_(descriptor) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  /// Throws if there is more than `largest`.
  std::string readAll(long largest = -1) const;
  void writeAll(std::string_view rest) const;
  void sync() const;
  struct stat status() const;
  int descriptor() const { return descriptor_; }

 private:
  std::filesystem::path path_;
  int descriptor_;
};

void syncDirectory(const std::filesystem::path& path);

}  // namespace isles::host
