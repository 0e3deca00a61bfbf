#include "host/browser/local_storage.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "host/system.h"

// The page's storage, in bridges.js. A string that comes back was allocated for us, and is ours to
// free.
extern "C" {
void isles_find_storage();
char* isles_get_item(const char* key);
/// Null if the value was set, or else why it was not, after a "!" if for want of room.
char* isles_set_item(const char* key, const char* value);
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
    const auto refusal = take(isles_set_item(key.c_str(), value.c_str()));
    if (!refusal) return;
    if (refusal->starts_with('!')) throw StorageFull(refusal->substr(1));
    throw std::runtime_error(*refusal);
  }
  void remove(const std::string& key) override { isles_remove_item(key.c_str()); }
  std::vector<std::string> keys(const std::string& prefix) const override {
    std::vector<std::string> found;
    std::istringstream lines(take(isles_keys_from(prefix.c_str())).value_or(""));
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
