#include "engine/store.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/printable.h"

namespace isles::engine {
namespace {

Store::Values parse(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) throw std::runtime_error("it is not a JSON object");
  Store::Values values;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_number()) throw std::runtime_error(printable(key) + " is not a number");
    values[key] = value.get<double>();
  }
  return values;
}

std::string print(const Store::Values& values) {
  constexpr double kLargestExact = 9e15;
  auto json = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (!std::isfinite(value)) throw std::runtime_error(key + " is not a finite number");
    if (value == std::trunc(value) && std::abs(value) < kLargestExact) {
      json[key] = static_cast<std::int64_t>(value);
    } else {
      json[key] = value;
    }
  }
  return json.dump(1) + '\n';
}

}  // namespace

Store::Values Store::load(const Check& check) {
  if (auto values = tryLoad(currentFile(), check)) {
    current_ = print(*values);
    return *values;
  }
  foundNone_ = true;
  return tryLoad(previousFile(), check).value_or(Values{});
}

void Store::flush(const Values& values) {
  try {
    failure_.clear();
    setAsideWhatIsStuck();
    const std::string text = print(values);
    if (text == current_) return;
    if (!current_ && foundNone_) keepWhatCameSince();
    // The values come first: a copy before them that cannot be kept is only warned of, unless
    // the values fail too, most likely for the same cause.
    std::string lostCopy;
    if (const auto stuck = stuck_.find(previousFile()); stuck != stuck_.end()) {
      lostCopy = stuck->second;
    } else if (current_) {
      try {
        writeOver(previousFile(), *current_);
      } catch (const std::runtime_error& error) {
        lostCopy = error.what();
      }
    }
    if (const auto stuck = stuck_.find(currentFile()); stuck != stuck_.end()) {
      throw std::runtime_error(stuck->second);
    }
    writeOver(currentFile(), text);
    current_ = text;
    if (!lostCopy.empty())
      log_.warn("cannot keep the copy before " + currentFile() + ": " + lostCopy);
  } catch (const std::runtime_error& error) {
    failure_ = error.what();
    log_.warn("cannot save " + currentFile() + ": " + failure_);
  }
}

/// Each try starts afresh, as the cause may be gone, and so may the file.
void Store::setAsideWhatIsStuck() {
  for (auto stuck = stuck_.begin(); stuck != stuck_.end();) {
    const std::string file = stuck->first;
    ++stuck;
    const std::string outcome = setAside(file);
    if (!stuck_.contains(file)) {
      log_.warn(file + " is set aside now: " + outcome);
    } else if (!standsThere(file)) {
      stuck_.erase(file);
    }
  }
}

/// Such as the game of another copy that held the folder while this one could not: it is kept
/// rather than saved over.
void Store::keepWhatCameSince() {
  if (!stuck_.contains(currentFile()) && standsThere(currentFile())) {
    log_.warn(currentFile() + " was not there when the game started; " + setAside(currentFile()));
  }
}

bool Store::standsThere(const std::string& file) const {
  try {
    return folder_.read(file).has_value();
  } catch (const std::runtime_error&) {
    return true;
  }
}

/// Sets aside whatever else stands in the way.
void Store::writeOver(const std::string& file, const std::string& text) {
  try {
    folder_.write(file, text);
  } catch (const InTheWay& error) {
    log_.warn(std::string(error.what()) + "; " + setAside(file));
    folder_.write(file, text);
  }
}

std::optional<Store::Values> Store::tryLoad(const std::string& file, const Check& check) {
  try {
    const auto text = folder_.read(file);
    if (!text) return std::nullopt;
    Values values = parse(*text);
    check(values);
    return values;
  } catch (const Unreadable&) {
    throw;  // The player's game may well be in it, so it is neither set aside nor replaced.
  } catch (const std::runtime_error& error) {
    log_.warn(file + " is damaged (" + error.what() + "); " + setAside(file));
    return std::nullopt;
  }
}

/// Tells what became of the file. Whatever stands at a name, even a folder or a file that cannot
/// be read, takes that name.
std::string Store::setAside(const std::string& file) {
  try {
    for (int number = 1;; ++number) {
      const std::string aside = name_ + ".damaged-" + std::to_string(number) + ".json";
      if (folder_.renameToNew(file, aside)) {
        stuck_.erase(file);
        return "it is kept as " + aside;
      }
    }
  } catch (const FileDropped& error) {
    stuck_.erase(file);
    return std::string("it is dropped: ") + error.what();
  } catch (const std::runtime_error& error) {
    stuck_[file] = file + " cannot be set aside: " + error.what();
    return std::string("it cannot be set aside, so it is left as it is: ") + error.what();
  }
}

}  // namespace isles::engine
