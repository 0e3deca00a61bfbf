#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"

namespace isles::engine {

/// Named numbers that outlast the run, as one JSON object in `<name>.json`. Whenever the process
/// dies, that file holds the old values or the new ones; the good copy before it is kept as
/// `<name>.previous.json`. A damaged file is never written over, nor is a file that this store did
/// not read or write itself, such as another copy's game: that is set aside as
/// `<name>.other-<n>.json`. The keys of the file that a flush does not give, of whatever JSON type
/// (as a later build may write them), are written back as they were.
class Store {
 public:
  using Values = std::map<std::string, double>;
  /// Throws, saying why, if the values are unfit.
  using Check = std::function<void(const Values&)>;

  Store(UserFolder& folder, Log& log, std::string name);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  /// The numbers of the newest copy that passes the check, or no values if there is none; the check
  /// is given them alone, as the keys of other types are only kept. A file that fails, or that is
  /// no JSON object of distinct keys, is warned of and set aside as `<name>.damaged-<n>.json`.
  /// Throws Unreadable, leaving it be, if a copy that it needs cannot be read.
  Values load(const Check& check);
  /// A failure is warned of, and leaves the stored values as they were. The file is indented
  /// where that leaves it no larger than UserFolder::kLargestFile, else written without spaces,
  /// and a flush that cannot fit in it fails. Whatever is in the way of
  /// a file is set aside as if it were damaged, and a damaged file that could not be set aside
  /// before is tried again first. Where the copy before leaves no room for the values, it gives way
  /// to them.
  void flush(const Values& values);
  /// Why the last flush failed; empty if it succeeded.
  const std::string& failure() const { return failure_; }
  /// What became of the player's files since the last call that the player is to be told, in words
  /// fit to show: a game set aside, a loss, a folder that may be shared unseen.
  std::vector<std::string> takeNotices();

 private:
  struct Loaded;
  struct Kept;
  /// What became of a file that was set aside.
  struct Aside {
    std::string file;
    std::string name;  ///< What it is kept as; empty if it is not.
    int number = 0;
    bool dropped = false;  ///< For want of room, which leaves its name free.
    std::string outcome;   ///< Why it is not kept, if so.
  };

  std::optional<Loaded> tryLoad(const std::string& file, const Check& check);
  void lookAtTheCopy(const Check& check);
  void sayWhatTheLoadLost(bool fromPrevious);
  void say(const std::string& words);
  void noteUnguarded();
  std::optional<std::string> whatStands(const std::string& file);
  std::string keepAnothersPrevious(int& number);
  std::string keepCopy();
  bool isGame(const std::string& text) const;
  std::string keepAnothersRecordBeside(const std::string& text, int number);
  bool dropCopy(const std::string& copy, const std::string& text);
  std::pair<const char*, const char*> wordsFor(const std::string& text) const;
  void sayKept(const std::string& text, const std::string& name, const std::string& keptPrevious);
  void keepAnothersRecord(const std::string& text, int number, const std::string& keptPrevious);
  void writeValues(const std::string& text, bool recordStands);
  void setAsideWhatIsStuck();
  std::string setAsideDamaged(const std::string& file);
  Aside setAside(const std::string& file, const std::string& kind, int first = 1,
                 const std::string& ending = ".json");
  bool standsThere(const std::string& file) const;
  void writeOver(const std::string& file, const std::string& text);
  std::string currentFile() const { return name_ + ".json"; }
  std::string previousFile() const { return name_ + ".previous.json"; }

  UserFolder& folder_;
  Log& log_;
  std::string name_;
  Check check_;
  /// The keys of the file, as this store last read or wrote it.
  std::unique_ptr<Kept> kept_;
  /// The text of the current file as this store last read or wrote it; nothing if it left none
  /// there, or knows of none.
  std::optional<std::string> known_;
  /// The same of the copy before, where it is known.
  std::optional<std::string> knownPrevious_;
  /// Of each text of the current file that this store wrote.
  std::set<std::size_t> written_;
  std::string failure_;
  /// The damaged files that could not be set aside when last tried, and why.
  std::map<std::string, std::string> stuck_;
  /// The damaged files that the load met, and what became of them.
  std::vector<Aside> damaged_;
  Aside lastAside_;
  std::vector<std::string> notices_;
  std::string unguardedSaid_;
};

}  // namespace isles::engine
