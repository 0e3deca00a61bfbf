#include "host/keyed_folder.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace isles::host {
namespace {

// The names that engine::Store gives the files beside a record `<stem>.json`.
constexpr std::string_view kPrevious = ".previous.json";
constexpr std::string_view kDamaged = ".damaged-";
constexpr std::string_view kEnding = ".json";

/// The number of a damaged copy of `stem`, if the name is one.
std::optional<int> damagedNumber(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem)) return std::nullopt;
  name.remove_prefix(stem.size());
  if (!name.starts_with(kDamaged) || !name.ends_with(kEnding)) return std::nullopt;
  name = name.substr(kDamaged.size(), name.size() - kDamaged.size() - kEnding.size());
  int number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return number;
}

/// The stem of a record's file or of a file beside it.
std::string_view stemOf(std::string_view name) {
  if (name.ends_with(kPrevious)) return name.substr(0, name.size() - kPrevious.size());
  if (const auto at = name.rfind(kDamaged); at != std::string_view::npos) {
    if (damagedNumber(name, name.substr(0, at))) return name.substr(0, at);
  }
  return name.ends_with(kEnding) ? name.substr(0, name.size() - kEnding.size()) : name;
}

}  // namespace

std::optional<std::string> KeyedFolder::read(const std::string& name) const {
  auto contents = storage_->get(key(name));
  if (contents && contents->size() > kLargestFile)
    throw std::runtime_error(key(name) + " is too large");
  return contents;
}

void KeyedFolder::write(const std::string& name, const std::string& contents) {
  setMakingRoom(name, contents);
}

bool KeyedFolder::renameToNew(const std::string& from, const std::string& to) {
  if (storage_->get(key(to))) return false;
  const auto contents = storage_->get(key(from));
  if (!contents) throw std::runtime_error("there is no " + key(from));
  try {
    storage_->set(key(to), *contents);
    storage_->remove(key(from));
    return true;
  } catch (const StorageFull&) {
  }
  // No room for a second copy: the file moves instead, and makes room for itself.
  storage_->remove(key(from));
  try {
    setMakingRoom(to, *contents);
  } catch (const StorageFull& error) {
    log_.warn("there is no room to keep " + key(from) + " as " + key(to) + ", so it is dropped");
    throw engine::FileDropped(error.what());
  } catch (const std::runtime_error&) {
    storage_->set(key(from), *contents);  // It fits where it was.
    throw;
  }
  return true;
}

std::vector<std::string> KeyedFolder::lesserThan(const std::string& name) const {
  const std::string stem(stemOf(name));
  const std::string record = stem + std::string(kEnding);
  const std::string previous = stem + std::string(kPrevious);
  if (name != record && name != previous && !damagedNumber(name, stem)) return {};
  // The damaged copies give way first, the lowest numbers first: the oldest, but for gaps.
  std::vector<std::pair<int, std::string>> damaged;
  bool hasPrevious = false;
  for (const auto& stored : storage_->keys(prefix_)) {
    const std::string other = stored.substr(prefix_.size());
    if (other == name) continue;
    if (const auto number = damagedNumber(other, stem)) damaged.emplace_back(*number, other);
    hasPrevious = hasPrevious || other == previous;
  }
  std::ranges::sort(damaged);
  std::vector<std::string> lesser;
  for (auto& [number, other] : damaged) lesser.push_back(std::move(other));
  // Only while the record stands, which stays until the new one takes its place: else the
  // previous copy is the only one of the game.
  if (name == record && hasPrevious && storage_->get(key(record))) lesser.push_back(previous);
  return lesser;
}

void KeyedFolder::setMakingRoom(const std::string& name, const std::string& value) {
  const auto lesser = lesserThan(name);
  std::vector<std::pair<std::string, std::string>> dropped;
  for (std::size_t next = 0;;) {
    try {
      storage_->set(key(name), value);
      break;
    } catch (const StorageFull&) {
      std::optional<std::string> text;
      while (next < lesser.size() && !(text = storage_->get(key(lesser[next])))) ++next;
      if (next == lesser.size()) {
        // They made no room in vain; each fits again where it was.
        for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
          storage_->set(key(it->first), it->second);
        throw;
      }
      storage_->remove(key(lesser[next]));
      dropped.emplace_back(lesser[next++], std::move(*text));
    }
  }
  for (const auto& [other, text] : dropped)
    log_.warn(key(other) + " is dropped to make room for " + key(name));
}

}  // namespace isles::host
