#include "host/browser/local_storage.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <emscripten.h>

#include "host/system.h"

namespace isles::host {
namespace {

// NOLINTBEGIN: the page's side, in its own language. A string that comes back was allocated for
// us, and is ours to free.
// clang-format off

/// Finds the page's storage, or null if the browser refuses it: then `islesStorageRefusal` says
/// why.
EM_JS(void, findStorage, (), {
  try {
    Module.islesStorage = window.localStorage || null;
    if (!Module.islesStorage) Module.islesStorageRefusal = "the browser keeps nothing for this page";
  } catch (error) {
    Module.islesStorage = null;
    Module.islesStorageRefusal = "the browser lets this page keep nothing";
  }
});

EM_JS(char*, getItem, (const char* key), {
  if (!Module.islesStorage) return 0;
  const value = Module.islesStorage.getItem(UTF8ToString(key));
  return value === null ? 0 : allocateUTF8(value);
});

/// Null if the value was set, or else why it was not, after a "!" if for want of room.
EM_JS(char*, setItem, (const char* key, const char* value), {
  if (!Module.islesStorage) return allocateUTF8(Module.islesStorageRefusal);
  try {
    Module.islesStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (error) {
    const full = error.name === "QuotaExceededError" || error.code === 22;
    return allocateUTF8(full ? "!the browser has no more room for this page" : String(error.message || error));
  }
});

/// The keys that begin with the prefix, a line each: none of ours holds a line's end.
EM_JS(char*, keysFrom, (const char* prefix), {
  const storage = Module.islesStorage;
  if (!storage) return 0;
  const start = UTF8ToString(prefix);
  const found = [];
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (key !== null && key.startsWith(start) && !key.includes("\n")) found.push(key);
  }
  return allocateUTF8(found.join("\n"));
});

EM_JS(void, removeItem, (const char* key), {
  if (Module.islesStorage) Module.islesStorage.removeItem(UTF8ToString(key));
});

// clang-format on
// NOLINTEND

/// Takes a string that the page allocated.
std::optional<std::string> take(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string taken(text);
  std::free(text);  // NOLINT(cppcoreguidelines-no-malloc)
  return taken;
}

class LocalStorage final : public KeyedStorage {
 public:
  LocalStorage() { findStorage(); }

  std::optional<std::string> get(const std::string& key) const override {
    return take(getItem(key.c_str()));
  }
  void set(const std::string& key, const std::string& value) override {
    const auto refusal = take(setItem(key.c_str(), value.c_str()));
    if (!refusal) return;
    if (refusal->starts_with('!')) throw StorageFull(refusal->substr(1));
    throw std::runtime_error(*refusal);
  }
  void remove(const std::string& key) override { removeItem(key.c_str()); }
  std::vector<std::string> keys(const std::string& prefix) const override {
    std::vector<std::string> found;
    std::istringstream lines(take(keysFrom(prefix.c_str())).value_or(""));
    for (std::string line; std::getline(lines, line);) found.push_back(line);
    return found;
  }
};

/// The page's console, where a warning of the folder goes.
engine::Log& pageLog() {
  static StderrLog log;
  return log;
}

}  // namespace

LocalStorageFolder::LocalStorageFolder(const std::filesystem::path& folder)
    : KeyedFolder(std::make_unique<LocalStorage>(), folder.string() + "/", pageLog()) {}

}  // namespace isles::host
