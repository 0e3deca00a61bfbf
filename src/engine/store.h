#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/device.h"

namespace isles::engine {

/// Named numbers that outlast the run, as one flat JSON object in `<name>.json`. Whenever the
/// process dies, that file holds the old values or the new ones; the good copy before it is kept
/// as `<name>.previous.json`. A damaged file is never written over.
class Store {
 public:
  using Values = std::map<std::string, double>;
  /// Throws, saying why, if the values are unfit.
  using Check = std::function<void(const Values&)>;

  Store(UserFolder& folder, Log& log, std::string name)
      : folder_(folder), log_(log), name_(std::move(name)) {}

  /// The newest copy that passes the check, or no values if there is none. A file that fails is
  /// warned of and set aside as `<name>.damaged-<n>.json`. Throws Unreadable, leaving it be, if a
  /// copy that it needs cannot be read.
  Values load(const Check& check);
  /// A failure is warned of, and leaves the stored values as they were. Whatever is in the way of
  /// a file is set aside as if it were damaged, and a damaged file that could not be set aside
  /// before is tried again first. So is a current file that came after a load that found none.
  void flush(const Values& values);
  /// Why the last flush failed; empty if it succeeded.
  const std::string& failure() const { return failure_; }

 private:
  std::optional<Values> tryLoad(const std::string& file, const Check& check);
  std::string setAside(const std::string& file);
  void setAsideWhatIsStuck();
  void keepWhatCameSince();
  bool standsThere(const std::string& file) const;
  void writeOver(const std::string& file, const std::string& text);
  std::string currentFile() const { return name_ + ".json"; }
  std::string previousFile() const { return name_ + ".previous.json"; }

  UserFolder& folder_;
  Log& log_;
  std::string name_;
  std::optional<std::string> current_;  ///< The text of the current file, if it is good.
  bool foundNone_ = false;  ///< Whether the load found no good current file, and left none.
  std::string failure_;
  /// The damaged files that could not be set aside when last tried, and why.
  std::map<std::string, std::string> stuck_;
};

}  // namespace isles::engine
