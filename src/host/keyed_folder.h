#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device.h"

namespace isles::host {

/// A storage that refuses a value for want of room, which dropping other keys may make.
class StorageFull : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Named texts that are kept for the game, as a browser keeps them for a site: each is set whole or
/// not at all.
class KeyedStorage {
 public:
  virtual ~KeyedStorage() = default;
  /// Nothing if the key is not there.
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  /// Throws std::runtime_error, saying why in words fit to show, if the storage refuses it:
  /// StorageFull if it has no room for it.
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;
  /// Every key that begins with `prefix`.
  virtual std::vector<std::string> keys(const std::string& prefix) const = 0;
};

/// The player's files as the keys of such a storage, each name under one prefix: with the prefix
/// `ninety-isles/`, `record.json` is kept as `ninety-isles/record.json`.
///
/// A storage has room for so much and no more, and a rename needs room for a second copy. Where
/// there is none, the files that the store keeps beside a record give way, the least worth first,
/// and each is said in the log: to keep a damaged copy, the damaged copies kept before it; to
/// write a previous copy, the damaged ones; to write the record, the damaged ones and then the
/// previous copy, but only while an older record stands to keep the game. A damaged file that
/// still finds no room is dropped, so that it never stands in the record's way. What gives way in
/// vain is put back.
class KeyedFolder : public engine::UserFolder {
 public:
  KeyedFolder(std::unique_ptr<KeyedStorage> storage, std::string prefix, engine::Log& log)
      : storage_(std::move(storage)), prefix_(std::move(prefix)), log_(log) {}

  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& contents) override;
  /// Sets the new key before the old one goes: a page closed in between leaves the file under both
  /// names, never under none. Where there is no room for both, the file moves, held only in memory
  /// for that moment.
  bool renameToNew(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) override { storage_->remove(key(name)); }

 private:
  std::string key(const std::string& name) const { return prefix_ + name; }
  /// The files that may give way to `name`, the first first.
  std::vector<std::string> lesserThan(const std::string& name) const;
  /// Sets it, with the lesser files giving way while there is no room. Throws StorageFull, with
  /// them all put back, if even that makes none.
  void setMakingRoom(const std::string& name, const std::string& value);

  std::unique_ptr<KeyedStorage> storage_;
  std::string prefix_;
  engine::Log& log_;
};

}  // namespace isles::host
