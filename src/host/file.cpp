/*
 * Owns a POSIX descriptor until destruction, and turns failed calls into exceptions that name the
 * path. Reading and writing loop, as one call may move only part of the bytes, and go on after a
 * signal interrupts them.
 */
#include "host/file.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace isles::host {

void failWithErrno(const std::string& action, const std::filesystem::path& path) {
  // Copied first, as building the message may change errno.
  const int error = errno;
  throw std::system_error(error, std::generic_category(), "cannot " + action + " " + path.string());
}

File::File(std::filesystem::path path, int flags)
    : path_(std::move(path)), descriptor_(::open(path_.c_str(), flags | O_CLOEXEC, 0666)) {
  // A throw here skips the destructor, so no close is tried on the failed descriptor.
  if (descriptor_ < 0) failWithErrno("open", path_);
}

File::~File() {
  ::close(descriptor_);
}

std::string File::readAll(long largest) const {
  std::string contents;
  std::array<char, 65536> block{};
  while (true) {
    const auto count = ::read(descriptor_, block.data(), block.size());
    if (count == 0) return contents;
    if (count > 0) contents.append(block.data(), static_cast<std::size_t>(count));
    if (count < 0 && errno != EINTR) failWithErrno("read", path_);
    // Checked after each block, so an endless source stops too: with a limit of 10, 10 bytes pass
    // and 11 throw. A negative limit sets none.
    if (largest >= 0 && contents.size() > static_cast<std::size_t>(largest)) {
      throw std::runtime_error(path_.string() + " is too large");
    }
  }
}

void File::writeAll(std::string_view rest) const {
  while (!rest.empty()) {
    const auto count = ::write(descriptor_, rest.data(), rest.size());
    if (count > 0) rest.remove_prefix(static_cast<std::size_t>(count));
    if (count < 0 && errno != EINTR) failWithErrno("write", path_);
  }
}

/// EINVAL only says that this file system has no such thing as a sync.
void File::sync() const {
  if (::fsync(descriptor_) != 0 && errno != EINVAL) failWithErrno("sync", path_);
}

struct stat File::status() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) failWithErrno("read", path_);
  return status;
}

void syncDirectory(const std::filesystem::path& path) {
  // The temporary File closes the directory again, even if the sync throws.
  File(path, O_RDONLY | O_DIRECTORY).sync();
}

}  // namespace isles::host
