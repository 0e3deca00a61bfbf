#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/device.h"

namespace isles::host {

/// Named texts that are kept for the game, as a browser keeps them for a site: each is set whole or
/// not at all.
class KeyedStorage {
 public:
  virtual ~KeyedStorage() = default;
  /// Nothing if the key is not there.
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  /// Throws std::runtime_error, saying why in words fit to show, if the storage refuses it.
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;
};

/// The player's files as the keys of such a storage, each name under one prefix: with the prefix
/// `ninety-isles/`, `record.json` is kept as `ninety-isles/record.json`.
class KeyedFolder : public engine::UserFolder {
 public:
  KeyedFolder(std::unique_ptr<KeyedStorage> storage, std::string prefix)
      : storage_(std::move(storage)), prefix_(std::move(prefix)) {}

  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& contents) override;
  /// Sets the new key before the old one goes: a page closed in between leaves the file under both
  /// names, never under none.
  bool renameToNew(const std::string& from, const std::string& to) override;

 private:
  std::string key(const std::string& name) const { return prefix_ + name; }

  std::unique_ptr<KeyedStorage> storage_;
  std::string prefix_;
};

}  // namespace isles::host
