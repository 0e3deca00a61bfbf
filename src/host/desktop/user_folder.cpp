// The player's folder on the desktop's disk.

#include "host/desktop/user_folder.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/file.h"
#include "host/folders.h"
#include "host/system.h"

namespace isles::host {
namespace {

namespace fs = std::filesystem;

/// Copies of earlier builds lock this file instead of the folder, so it is held too where it can
/// be. Once anything is saved it stays.
constexpr const char* kLock = "lock";
/// What a temporary file's name has after the file's own, and its ending after that; as mkstemp
/// makes them.
constexpr std::string_view kTemporaryMark = ".tmp-";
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
  if (std::cmp_greater(status.st_size, DiskUserFolder::kLargestFile)) {
    throw std::runtime_error(path.string() + " is too large");
  }
}

/// By errno.
[[noreturn]] void cannotRead(const fs::path& path) {
  const int error = errno;
  throw engine::Unreadable(
      std::system_error(error, std::generic_category(), "cannot read " + path.string()).what());
}

/// Whether errno, from a look at a name, says that nothing can be stored there: the name is too
/// long, or the way to it leads through a file, a circle of links or a folder that is not there.
bool noneCanBeThere(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
}

std::unique_ptr<File> openQuietly(const fs::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  return std::make_unique<File>(path, descriptor, File::Adopted{});
}

int renameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

/// Whether errno, from renameat2, says that this file system cannot be asked not to replace, as
/// many FUSE and network file systems cannot.
bool cannotBeAskedNotToReplace(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

}  // namespace

DiskUserFolder::DiskUserFolder(const fs::path& root, Calls calls)
    : root_(fs::absolute(root)),
      calls_{.lock = calls.lock ? calls.lock : ::flock,
             .renameNoReplace = calls.renameNoReplace ? calls.renameNoReplace : renameNoReplace,
             .link = calls.link ? calls.link : ::link} {
  takeHold();
}

/// Whether it is held now. Only another process that holds it keeps it from being held; a file
/// system that has no locks cannot keep out a second copy, but should not stop the first, and it
/// is said.
bool DiskUserFolder::hold(const File& file) {
  if (calls_.lock(file.descriptor(), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) {
    throw SecondCopy("another copy of the game is playing on the saved game in " + root_.string());
  }
  unguarded_ = "The game cannot tell whether another computer plays on its folder: " +
               std::generic_category().message(errno);
  return false;
}

/// Throws SecondCopy if another copy holds it, and then holds nothing.
void DiskUserFolder::takeHold() {
  try {
    for (int attempt = 0; !holdFolder(); ++attempt) {
      if (attempt == 10) throw std::runtime_error("cannot hold " + root_.string());
    }
  } catch (const std::runtime_error& error) {
    folderLock_.reset();
    fileLock_.reset();
    unusable_ = error.what();
    throw;
  }
  if (unusable_.empty()) removeTemporaries();
}

/// Whatever kept it from being held may be gone, and the folder that it held may have gone.
void DiskUserFolder::holdAgainIfLost() {
  if (!unusable_.empty() || !holdsTheFolder()) takeHold();
  if (!unusable_.empty()) throw std::runtime_error(unusable_);
}

/// The copy that held it may have just ended, removing the folder, or the lock within it.
bool DiskUserFolder::holdsTheFolder() const {
  struct stat named {};
  if (folderLock_) {
    return ::stat(root_.c_str(), &named) == 0 && sameFile(folderLock_->status(), named);
  }
  return fileLock_ && ::lstat((root_ / kLock).c_str(), &named) == 0 &&
         sameFile(fileLock_->status(), named);
}

/// The folder itself is the lock, which nothing in it can stand in the way of, and which a folder
/// that cannot be written takes as well. False if the folder went before it was held, as it does at
/// the end of a copy that wrote nothing.
bool DiskUserFolder::holdFolder() {
  folderLock_.reset();
  fileLock_.reset();
  unusable_.clear();
  unguarded_.clear();
  try {
    makeDirectories(root_, made_);
  } catch (const fs::filesystem_error& error) {
    // Nothing can be saved, nor is anything there that a second copy could harm.
    unusable_ = std::string("cannot save in ") + root_.string() + ": " + error.code().message();
    return true;
  }
  folderLock_ = openQuietly(root_, O_RDONLY | O_DIRECTORY);
  const std::string whyNot = std::generic_category().message(errno);
  bool held = folderLock_ && hold(*folderLock_);
  const fs::path lock = root_ / kLock;
  // Read-only, as a lock needs no more, and a file open for writing keeps its file system from
  // being made read-only.
  fileLock_ = openQuietly(lock, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (!fileLock_) fileLock_ = openQuietly(lock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  // Whatever else stands at its name is stepped around.
  if (fileLock_ && !S_ISREG(fileLock_->status().st_mode)) fileLock_.reset();
  held = (fileLock_ && hold(*fileLock_)) || held;
  if (held) unguarded_.clear();
  if (folderLock_ || fileLock_) return holdsTheFolder();
  // A folder that can be neither listed nor written to is no place to save in.
  unusable_ = "cannot save in " + root_.string() + ": " + whyNot;
  return true;
}

DiskUserFolder::~DiskUserFolder() {
  // The lock is still held, so no other copy is inside.
  std::error_code ignored;
  if (!made_.empty() && unusable_.empty() && holdsTheFolder() && holdsNothingButTheLock()) {
    fs::remove(root_ / kLock, ignored);
    std::for_each(made_.rbegin(), made_.rend(),
                  [&](const fs::path& made) { fs::remove(made, ignored); });
  }
}

std::optional<std::string> DiskUserFolder::read(const std::string& name) const {
  const fs::path path = root_ / name;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    const int error = errno;
    if (::lstat(path.c_str(), &status) != 0) {
      if (noneCanBeThere(errno)) return std::nullopt;
      cannotRead(path);  // Such as a folder on the way that it may not look in.
    }
    // A link, then, that leads to nothing, through a file or round in a circle: no file that the
    // game wrote.
    if (error == ENOENT) throw std::runtime_error(path.string() + " is a link to nothing");
    errno = error;
    if (noneCanBeThere(error)) failWithErrno("read", path);
    cannotRead(path);
  }
  // Only opened once it is known to be a file, as a pipe or a device could hang the game.
  checkPlain(path, status);
  try {
    const File file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    checkPlain(path, file.status());
    return file.readAll(static_cast<long>(kLargestFile));
  } catch (const std::system_error& error) {
    throw engine::Unreadable(error.what());
  }
}

void DiskUserFolder::write(const std::string& name, const std::string& contents) {
  const fs::path path = root_ / name;
  writeTemporary(name, contents, [&](const fs::path& temporary) {
    std::error_code notALink;
    const fs::path ledTo = fs::read_symlink(path, notALink);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) {
        throw engine::InTheWay(
            std::system_error(errno, std::generic_category(), "cannot write " + path.string())
                .what());
      }
      failWithErrno("write", path);
    }
    if (!notALink) {
      report(
          "warning: " + path.string() + " was a link to " + ledTo.string() +
          ": the file is saved in its place, and the one that the link led to is left as it was");
    }
    return true;
  });
}

bool DiskUserFolder::writeNew(const std::string& name, const std::string& contents) {
  return writeTemporary(name, contents, [&](const fs::path& temporary) {
    try {
      return renameToNew(temporary.filename(), name);
    } catch (const std::system_error& error) {
      // Named for the file that is written, not the temporary that the player never sees.
      throw std::system_error(error.code(), "cannot write " + (root_ / name).string());
    }
  });
}

bool DiskUserFolder::writeTemporary(const std::string& name, const std::string& contents,
                                    const std::function<bool(const fs::path&)>& place) {
  holdAgainIfLost();
  const fs::path path = root_ / name;
  std::string temporary =
      path.string() + std::string(kTemporaryMark) + std::string(kTemporaryEnding, 'X');
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOSPC || errno == EDQUOT) {
      throw engine::NoRoom(
          std::system_error(errno, std::generic_category(), "cannot write " + path.string())
              .what());
    }
    failWithErrno("write", path);
  }
  try {
    {
      // Its errors name the file that is written, not the temporary that the player never sees.
      const File file(path, descriptor, File::Adopted{});
      file.writeAll(contents);
      file.sync();
    }
    if (!place(temporary)) {
      ::unlink(temporary.c_str());
      return false;
    }
  } catch (const std::system_error& error) {
    ::unlink(temporary.c_str());
    if (error.code() == std::errc::no_space_on_device || error.code().value() == EDQUOT) {
      throw engine::NoRoom(error.what());
    }
    throw;
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  syncDirectory(root_);
  return true;
}

void DiskUserFolder::remove(const std::string& name) {
  holdAgainIfLost();
  const fs::path path = root_ / name;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) failWithErrno("remove", path);
  syncDirectory(root_);
}

bool DiskUserFolder::renameToNew(const std::string& from, const std::string& to) {
  holdAgainIfLost();
  const fs::path source = root_ / from;
  const fs::path target = root_ / to;
  if (calls_.renameNoReplace(source.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return false;
    if (!cannotBeAskedNotToReplace(errno)) failWithErrno("rename", source);
    // A link is never made over another.
    if (calls_.link(source.c_str(), target.c_str()) == 0) {
      if (::unlink(source.c_str()) != 0) failWithErrno("rename", source);
    } else {
      if (errno == EEXIST) return false;
      // Nor can this file system link, or not this file (a folder, say). Whatever stands at the
      // name takes it.
      struct stat status {};
      if (::lstat(target.c_str(), &status) == 0) return false;
      if (errno != ENOENT) failWithErrno("rename", target);
      if (::rename(source.c_str(), target.c_str()) != 0) failWithErrno("rename", source);
    }
  }
  syncDirectory(root_);
  return true;
}

/// Only a writer that was killed leaves them, and none writes now. One that stays does no harm.
void DiskUserFolder::removeTemporaries() const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename();
    const auto mark = name.rfind(kTemporaryMark);
    if (mark != std::string::npos &&
        name.size() == mark + kTemporaryMark.size() + kTemporaryEnding &&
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
