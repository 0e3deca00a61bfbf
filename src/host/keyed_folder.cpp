#include "host/keyed_folder.h"

#include <stdexcept>

namespace isles::host {

std::optional<std::string> KeyedFolder::read(const std::string& name) const {
  auto contents = storage_->get(key(name));
  if (contents && contents->size() > kLargestFile)
    throw std::runtime_error(key(name) + " is too large");
  return contents;
}

void KeyedFolder::write(const std::string& name, const std::string& contents) {
  storage_->set(key(name), contents);
}

bool KeyedFolder::renameToNew(const std::string& from, const std::string& to) {
  if (storage_->get(key(to))) return false;
  const auto contents = storage_->get(key(from));
  if (!contents) throw std::runtime_error("there is no " + key(from));
  storage_->set(key(to), *contents);
  storage_->remove(key(from));
  return true;
}

}  // namespace isles::host
