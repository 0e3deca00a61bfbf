#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/device.h"
#include "host/file.h"

namespace isles::host {

/// Another copy of the game holds the folder. The message says so, fit to show.
class SecondCopy : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The calls in which file systems differ, each as the system's own of that name: a test gives its
/// own to stand in for a file system that lacks one. A call that is not given is the system's.
struct FolderCalls {
  int (*lock)(int descriptor, int operation) = nullptr;  ///< As flock.
  /// As renameat2 with RENAME_NOREPLACE.
  int (*renameNoReplace)(const char* from, const char* to) = nullptr;
  int (*link)(const char* from, const char* to) = nullptr;  ///< As link.
};

/// A folder of the player's own, held by one copy of the game at a time. It is made when it is
/// opened, and goes again at the end if nothing was written to it, so a game that fails to start
/// leaves no trace. A folder that cannot be made or held is no reason not to play: each write then
/// tries again, and says why it fails. So does each write once the folder has gone.
class DiskUserFolder final : public engine::UserFolder {
 public:
  using Calls = FolderCalls;

  /// Throws SecondCopy if another process holds it. The hold ends with this object, or with the
  /// process however it ends. What a writer that was killed left half written goes.
  explicit DiskUserFolder(const std::filesystem::path& root, Calls calls = {});
  DiskUserFolder(const DiskUserFolder&) = delete;
  DiskUserFolder& operator=(const DiskUserFolder&) = delete;
  ~DiskUserFolder() override;

  std::optional<std::string> read(const std::string& name) const override;
  /// Writes a temporary file of its own, never through a link, and renames it.
  void write(const std::string& name, const std::string& contents) override;
  /// Where the file system can neither be asked not to replace nor make a link, as FAT and exFAT
  /// through FUSE cannot, it looks whether the name is free and renames: as the game holds the
  /// folder, no other copy names a file there meanwhile.
  bool renameToNew(const std::string& from, const std::string& to) override;
  /// As write, and then renameToNew.
  bool writeNew(const std::string& name, const std::string& contents) override;
  void remove(const std::string& name) override;
  /// Where the folder's file system has no locks, as some network homes have none, a copy of the
  /// game on another computer could play on it.
  std::string unguarded() const override { return unguarded_; }

 private:
  /// Writes a temporary file of its own for `name`, whole and durable, and gives it to `place` to
  /// rename. Whatever `place` leaves of it, or throws, goes; gives what `place` gives.
  bool writeTemporary(const std::string& name, const std::string& contents,
                      const std::function<bool(const std::filesystem::path&)>& place);
  void takeHold();
  bool holdFolder();
  bool hold(const File& file);
  void holdAgainIfLost();
  bool holdsTheFolder() const;
  void removeTemporaries() const;
  bool holdsNothingButTheLock() const;

  std::filesystem::path root_;
  std::vector<std::filesystem::path> made_;  ///< The folders that opening it made, outermost first.
  std::unique_ptr<File> folderLock_;
  std::unique_ptr<File> fileLock_;
  Calls calls_;
  std::string unusable_;  ///< Why nothing can be written, if so.
  std::string unguarded_;
};

}  // namespace isles::host
