#include "host/browser/local_storage.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <emscripten.h>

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

/// Null if the value was set, or else why it was not.
EM_JS(char*, setItem, (const char* key, const char* value), {
  if (!Module.islesStorage) return allocateUTF8(Module.islesStorageRefusal);
  try {
    Module.islesStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (error) {
    const full = error.name === "QuotaExceededError" || error.code === 22;
    return allocateUTF8(full ? "the browser has no more room for this page" : String(error.message || error));
  }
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
    if (auto refusal = take(setItem(key.c_str(), value.c_str())))
      throw std::runtime_error(*refusal);
  }
  void remove(const std::string& key) override { removeItem(key.c_str()); }
};

}  // namespace

LocalStorageFolder::LocalStorageFolder(const std::filesystem::path& folder)
    : KeyedFolder(std::make_unique<LocalStorage>(), folder.string() + "/") {}

}  // namespace isles::host
