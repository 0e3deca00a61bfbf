/*
 * Runs a file's waiting callbacks whichever way its loading ends, and gives the folders a plain
 * synchronous way to fetch a file and to write one under a new name.
 */
#include "engine/device.h"

#include <utility>

namespace isles::engine {

bool PendingFile::ready() const {
  if (failure_) throw AssetError(*failure_);
  return contents_.has_value();
}

void PendingFile::then(Next next) {
  waiting_.push_back(std::move(next));
  if (contents_ || failure_) settle();
}

void PendingFile::arrive(std::string contents) {
  contents_ = std::move(contents);
  settle();
}

void PendingFile::fail(std::string message) {
  failure_ = std::move(message);
  settle();
}

void PendingFile::settle() {
  // The list is emptied before the calls, so each callback runs once and may itself call then()
  // without disturbing the loop.
  for (const Next& next : std::exchange(waiting_, {})) next();
}

std::shared_ptr<PendingFile> ApplicationFolder::fetch(const std::string& path, Need /*need*/) {
  auto file = std::make_shared<PendingFile>();
  try {
    file->arrive(read(path));
  } catch (const AssetError& error) {
    file->fail(error.what());
  }
  return file;
}

bool UserFolder::writeNew(const std::string& name, const std::string& contents) {
  try {
    if (read(name)) return false;
  } catch (const Unreadable&) {
    // Must come before the handler below, which would catch this derived type too and turn it into
    // false.
    throw;
  } catch (const std::runtime_error&) {
    return false;  // Something that is no file of the game's stands there.
  }
  write(name, contents);
  return true;
}

}  // namespace isles::engine
