#include "host/browser/local_storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "host/system.h"

// The page's storage, in storage.js. A string that comes back was allocated for us, and is ours to
// free.
extern "C" {
void isles_find_storage();
char* isles_get_item(const char* key);
/// Null if the value was set, or else why it was not, after a "!" if for want of room.
char* isles_set_item(const char* key, const char* value, std::size_t length);
/// The keys that begin with the prefix, a line each.
char* isles_keys_from(const char* prefix);
void isles_remove_item(const char* key);
}

namespace isles::host {
namespace {

/// Takes a string that the page allocated.
std::optional<std::string> take(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string taken(text);
  std::free(text);  // NOLINT(cppcoreguidelines-no-malloc)
  return taken;
}

class LocalStorage final : public KeyedStorage {
 public:
  LocalStorage() { isles_find_storage(); }

  std::optional<std::string> get(const std::string& key) const override {
    return take(isles_get_item(key.c_str()));
  }
  void set(const std::string& key, const std::string& value) override {
    const auto refusal = take(isles_set_item(key.c_str(), value.data(), value.size()));
    if (!refusal) return;
    if (refusal->starts_with('!')) throw StorageFull(refusal->substr(1));
    throw std::runtime_error(*refusal);
  }
  void remove(const std::string& key) override { isles_remove_item(key.c_str()); }
  std::vector<std::string> keys(const std::string& prefix) const override {
    // Split by hand: the first string stream of a visit sets up the locale, which a save should
    // not wait for.
    std::vector<std::string> found;
    const std::string lines = take(isles_keys_from(prefix.c_str())).value_or("");
    for (std::size_t from = 0; from < lines.size();) {
      const std::size_t end = std::min(lines.find('\n', from), lines.size());
      found.emplace_back(lines, from, end - from);
      from = end + 1;
    }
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
