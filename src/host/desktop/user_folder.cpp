// The player's folder on the desktop's disk.

#include "host/desktop/user_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/file.h"
#include "host/folders.h"

namespace isles::host {
namespace {

namespace fs = std::filesystem;

/// Held by the copy of the game that plays on the folder. Once anything is saved it stays, and a
/// new one is taken if the one that was waited for went with its empty folder.
constexpr const char* kLock = "lock";
/// The ending of a temporary file, after `.tmp-`; as mkstemp makes them.
constexpr std::size_t kTemporaryEnding = 6;

void makeDirectories(const fs::path& path, std::vector<fs::path>& made) {
  if (fs::exists(path)) return;
  makeDirectories(path.parent_path(), made);
  if (fs::create_directory(path)) {
    made.push_back(path);
    syncDirectory(path.parent_path());
  }
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Throws unless it is a file that the game could have written.
void checkPlain(const fs::path& path, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) throw std::runtime_error(path.string() + " is not a plain file");
  if (status.st_size > DiskUserFolder::kLargestFile) {
    throw std::runtime_error(path.string() + " is too large");
  }
}

/// A descriptor of the lock, held, or -1 if the lock was gone by the time it was held.
int tryToLock(const fs::path& root) {
  const fs::path path = root / kLock;
  int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  // A folder that cannot be written is still locked, as long as the lock is there.
  if (lock < 0 && (errno == EACCES || errno == EROFS)) {
    lock = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (lock < 0) {
    if (errno == ENOENT) return -1;  // Its folder went a moment ago.
    failWithErrno("open", path);
  }
  // A file system that has no locks cannot keep out a second copy, but should not stop the first.
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
    const int error = errno;
    ::close(lock);
    if (error == EWOULDBLOCK) {
      throw SecondCopy("another copy of the game is playing on the saved game in " + root.string());
    }
    errno = error;
    failWithErrno("lock", path);
  }
  // The copy that held it may have just ended, removing the file along with its folder.
  struct stat held {};
  struct stat named {};
  if (::fstat(lock, &held) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(held, named)) {
    return lock;
  }
  ::close(lock);
  return -1;
}

}  // namespace

DiskUserFolder::DiskUserFolder(const fs::path& root) : root_(fs::absolute(root)) {
  for (int attempt = 0; lock_ < 0; ++attempt) {
    if (attempt == 10) throw std::runtime_error("cannot hold " + (root_ / kLock).string());
    makeDirectories(root_, made_);
    lock_ = tryToLock(root_);
  }
  removeTemporaries();
}

DiskUserFolder::~DiskUserFolder() {
  // The lock is still held, so no other copy is inside.
  std::error_code ignored;
  if (!made_.empty() && holdsNothingButTheLock()) {
    fs::remove(root_ / kLock, ignored);
    std::for_each(made_.rbegin(), made_.rend(),
                  [&](const fs::path& made) { fs::remove(made, ignored); });
  }
  ::close(lock_);
}

std::optional<std::string> DiskUserFolder::read(const std::string& name) const {
  const fs::path path = root_ / name;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) failWithErrno("read", path);
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
    throw std::runtime_error(path.string() + " is a link to nothing");
  }
  // Only opened once it is known to be a file, as a pipe or a device could hang the game.
  checkPlain(path, status);
  const File file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  checkPlain(path, file.status());
  return file.readAll(kLargestFile);
}

void DiskUserFolder::write(const std::string& name, const std::string& contents) {
  const fs::path path = root_ / name;
  std::string temporary = path.string() + ".tmp-" + std::string(kTemporaryEnding, 'X');
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) failWithErrno("write", path);
  try {
    const File file(temporary, descriptor, File::Adopted{});
    file.writeAll(contents);
    file.sync();
    if (::rename(temporary.c_str(), path.c_str()) != 0) failWithErrno("write", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  syncDirectory(root_);
}

bool DiskUserFolder::renameToNew(const std::string& from, const std::string& to) {
  const fs::path source = root_ / from;
  const fs::path target = root_ / to;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL) failWithErrno("rename", source);
    // This file system cannot be asked not to replace, but a link is never made over another.
    if (::link(source.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) return false;
      failWithErrno("rename", source);
    }
    if (::unlink(source.c_str()) != 0) failWithErrno("rename", source);
  }
  syncDirectory(root_);
  return true;
}

/// Only a writer that was killed leaves them, and none writes now. One that stays does no harm.
void DiskUserFolder::removeTemporaries() const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename();
    const auto mark = name.rfind(".tmp-");
    if (mark != std::string::npos && name.size() == mark + 5 + kTemporaryEnding &&
        !fs::is_directory(entry.symlink_status(error))) {
      fs::remove(entry.path(), error);
    }
  }
}

bool DiskUserFolder::holdsNothingButTheLock() const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    if (entry.path().filename() != kLock) return false;
  }
  return !error;
}

}  // namespace isles::host
