#include "engine/store.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/printable.h"

namespace isles::engine {
namespace {

using Json = nlohmann::json;

/// Far deeper than any file that a build of the game writes, and shallow enough to write again.
constexpr int kDeepest = 64;

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

/// In words fit to show, from the parser's own.
std::string whyNotJson(const std::string& text, std::string_view parser) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "it is empty";
  if (parser.find("UTF-8") != std::string_view::npos) return "it is not UTF-8";
  if (parser.find("surrogate") != std::string_view::npos) {
    return "a string is no Unicode text, as it holds half a surrogate pair";
  }
  return "it is not valid JSON";
}

/// Throws unless it is a JSON object that could be written again as it is: no key twice in any
/// object, as a second would be lost, and no number too large to write.
Json parse(const std::string& text) {
  std::vector<std::set<std::string>> open;  // The keys of each object that is being read.
  std::string fault;
  const auto note = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kDeepest && fault.empty()) fault = "it is nested too deeply";
    if (event == Json::parse_event_t::object_start) open.emplace_back();
    if (event == Json::parse_event_t::object_end) open.pop_back();
    if (event == Json::parse_event_t::key &&
        !open.back().insert(parsed.get<std::string>()).second && fault.empty()) {
      fault = printable(parsed.get<std::string>()) + " is there twice";
    }
    if (event == Json::parse_event_t::value && parsed.is_number_float() &&
        !std::isfinite(parsed.get<double>()) && fault.empty()) {
      fault = "a number is out of range";
    }
    return true;
  };
  Json json;
  try {
    json = Json::parse(text, note);
  } catch (const Json::out_of_range&) {
    throw std::runtime_error("a number is out of range");
  } catch (const Json::parse_error& error) {
    throw std::runtime_error(whyNotJson(text, error.what()));
  }
  if (!json.is_object()) throw std::runtime_error("it is not a JSON object");
  if (!fault.empty()) throw std::runtime_error(fault);
  // The game writes the object alone and a line's end, which the parser would let pass.
  if (text.starts_with(kByteOrderMark))
    throw std::runtime_error("it begins with a byte-order mark");
  if (text.front() != '{') throw std::runtime_error("something comes before the object");
  if (!text.ends_with('}') && !text.ends_with("}\n")) {
    throw std::runtime_error("something follows the object");
  }
  return json;
}

Store::Values numbersOf(const Json& json) {
  Store::Values values;
  for (const auto& [key, value] : json.items()) {
    if (value.is_number()) values[key] = value.get<double>();
  }
  return values;
}

/// The kept keys with the values written over them.
Json merge(Json json, const Store::Values& values) {
  constexpr double kLargestExact = 9e15;
  for (const auto& [key, value] : values) {
    if (!std::isfinite(value)) throw std::runtime_error(key + " is not a finite number");
    if (value == std::trunc(value) && std::abs(value) < kLargestExact) {
      json[key] = static_cast<std::int64_t>(value);
    } else {
      json[key] = value;
    }
  }
  return json;
}

/// Indented, where that fits in what a folder reads, else without spaces: no file is written that
/// the game would not read. Throws where neither fits.
std::string print(const Json& json) {
  constexpr std::size_t kLargest = UserFolder::kLargestFile;
  if (std::string text = json.dump(1) + '\n'; text.size() <= kLargest) return text;
  std::string text = json.dump() + '\n';
  if (text.size() <= kLargest) return text;
  throw std::runtime_error("it would take " + std::to_string(text.size()) +
                           " bytes, more than the " + std::to_string(kLargest) +
                           " that the game reads");
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at > 0) text += at + 1 == names.size() ? " and " : ", ";
    text += names[at];
  }
  return text;
}

}  // namespace

struct Store::Kept {
  Json keys = Json::object();
};

struct Store::Loaded {
  std::string text;
  Json json;
  Values values;
};

Store::Store(UserFolder& folder, Log& log, std::string name)
    : folder_(folder), log_(log), name_(std::move(name)), kept_(std::make_unique<Kept>()) {}

Store::~Store() = default;

Store::Values Store::load(const Check& check) {
  check_ = check;
  known_.reset();
  knownPrevious_.reset();
  kept_->keys = Json::object();
  damaged_.clear();
  auto loaded = tryLoad(currentFile(), check);
  const bool fromPrevious = !loaded;
  if (fromPrevious) {
    loaded = tryLoad(previousFile(), check);
  } else {
    lookAtTheCopy(check);
  }
  sayWhatTheLoadLost(fromPrevious && loaded);
  noteUnguarded();
  if (!loaded) return {};
  (fromPrevious ? knownPrevious_ : known_) = loaded->text;
  kept_->keys = std::move(loaded->json);
  return loaded->values;
}

/// The copy before is written over at the next save, which a damaged one never is. One that cannot
/// be read now is left to that save.
void Store::lookAtTheCopy(const Check& check) {
  try {
    if (const auto copy = tryLoad(previousFile(), check)) knownPrevious_ = copy->text;
  } catch (const Unreadable&) {
  }
  damaged_.clear();  // The game is whole all the same.
}

void Store::sayWhatTheLoadLost(bool fromPrevious) {
  if (damaged_.empty()) return;
  std::string words = fromPrevious
                          ? "The saved game was damaged, so the game goes on from the copy "
                            "saved before it."
                      : damaged_.size() > 1 ? "The saved game and its copy were both damaged, so "
                                              "a new game starts."
                                            : "The saved game was damaged, so a new game starts.";
  std::vector<std::string> kept;
  for (const Aside& aside : damaged_) {
    if (aside.name.empty()) {
      words +=
          " " + aside.file +
          (aside.dropped ? " is dropped: " : " cannot be set aside, so it is left as it is: ") +
          aside.outcome + ".";
    } else {
      kept.push_back(aside.name);
    }
  }
  if (!kept.empty())
    words += (kept.size() > 1 ? " They are kept as " : " It is kept as ") + listed(kept) + ".";
  notices_.push_back(words);
}

void Store::flush(const Values& values) {
  try {
    failure_.clear();
    setAsideWhatIsStuck();
    if (const auto stuck = stuck_.find(currentFile()); stuck != stuck_.end()) {
      throw std::runtime_error(stuck->second);
    }
    Json merged = merge(kept_->keys, values);
    const std::string text = print(merged);
    // One read a save, so that nothing is written over that this store did not read or write:
    // a folder swapped in during play, a backup put back, another computer's save.
    const std::optional<std::string> standing = whatStands(currentFile());
    if (standing != text) {
      const bool ours = standing == known_;
      int number = 1;
      std::string keptPrevious;
      if (!ours) keptPrevious = keepAnothersPrevious(number);
      // The values come first: a copy before them that cannot be kept is only warned of, unless
      // the values fail too, most likely for the same cause.
      std::string lostCopy;
      std::string beside;
      if (!ours && standing && isGame(*standing))
        beside = keepAnothersRecordBeside(*standing, number);
      if (!beside.empty()) {
        // The other game stays at the record until these values replace it, and this store's
        // copy before comes last: killed at any step, the next run plays the other game, kept
        // beside it too, or these values, and never writes over this store's game unread.
        try {
          writeValues(text, false);
        } catch (const std::runtime_error&) {
          // The next save makes it again, unless the values are there after all.
          if (!dropCopy(beside, *standing)) sayKept(*standing, beside, keptPrevious);
          throw;
        }
        sayKept(*standing, beside, keptPrevious);
        lostCopy = keepCopy();
      } else {
        lostCopy = keepCopy();
        if (!ours && standing) keepAnothersRecord(*standing, number, keptPrevious);
        writeValues(text, ours && standing.has_value());
      }
      if (!lostCopy.empty()) {
        log_.warn("cannot keep the copy before " + currentFile() + ": " + lostCopy);
      }
    }
    known_ = text;
    written_.insert(std::hash<std::string>{}(text));
    kept_->keys = std::move(merged);
  } catch (const std::runtime_error& error) {
    failure_ = error.what();
    log_.warn("cannot save " + currentFile() + ": " + failure_);
  }
  noteUnguarded();
}

std::vector<std::string> Store::takeNotices() {
  return std::exchange(notices_, {});
}

void Store::say(const std::string& words) {
  log_.warn(words);
  notices_.push_back(words);
}

void Store::noteUnguarded() {
  const std::string why = folder_.unguarded();
  if (why.empty() || why == unguardedSaid_) return;
  unguardedSaid_ = why;
  say(why);
}

/// Nothing where nothing stands. Whatever the game could never have written, such as a folder, is
/// set aside as a damaged file would be.
std::optional<std::string> Store::whatStands(const std::string& file) {
  try {
    return folder_.read(file);
  } catch (const Unreadable&) {
    throw;  // It may well be a game, which is never written over unread.
  } catch (const std::runtime_error& error) {
    log_.warn(std::string(error.what()) + "; " + setAsideDamaged(file));
    if (const auto stuck = stuck_.find(file); stuck != stuck_.end()) {
      throw std::runtime_error(stuck->second);
    }
    return std::nullopt;
  }
}

/// Where the record is another's, its copy before is likely to be too, unless it is the one that
/// this store wrote. Gives the name that it is kept as, if it is.
std::string Store::keepAnothersPrevious(int& number) {
  const std::optional<std::string> previous = whatStands(previousFile());
  if (!previous || previous == knownPrevious_ || stuck_.contains(previousFile())) return {};
  const Aside aside = setAside(previousFile(), "other", number, ".previous.json");
  if (aside.dropped) return {};
  if (aside.name.empty())
    throw std::runtime_error("another game's copy of " + currentFile() +
                             " is in the way: " + aside.outcome);
  number = aside.number;
  return aside.name;
}

/// Writes the copy before the values, which is the record as this store left it. Gives why it
/// could not, if so.
std::string Store::keepCopy() {
  if (const auto stuck = stuck_.find(previousFile()); stuck != stuck_.end()) return stuck->second;
  if (!known_) return {};
  try {
    writeOver(previousFile(), *known_);
    knownPrevious_ = known_;
    return {};
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

bool Store::isGame(const std::string& text) const {
  try {
    const Values values = numbersOf(parse(text));
    if (check_) check_(values);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

/// Keeps another's game, which stands at the record, under a name of its own as well, which it
/// gives; nothing if it cannot, such as for want of room, which a rename needs none of.
std::string Store::keepAnothersRecordBeside(const std::string& text, int number) {
  try {
    for (;; ++number) {
      std::string name = name_ + ".other-" + std::to_string(number) + ".json";
      if (folder_.writeNew(name, text)) return name;
    }
  } catch (const std::runtime_error& error) {
    log_.warn("cannot keep a copy of another game at " + currentFile() + ": " + error.what() +
              "; it is set aside");
    return {};
  }
}

/// Removes the copy of another game that still stands at the record as well, as a save that
/// failed would leave one more at every try. Whether it did.
bool Store::dropCopy(const std::string& copy, const std::string& text) {
  try {
    if (folder_.read(currentFile()) != text || folder_.read(copy) != text) return false;
    folder_.remove(copy);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

/// How what stands at the record is said to be kept, before the name that it is kept as, and what
/// it is called where it cannot be. A game of this store's own, such as one that it saved into a
/// folder that was swapped away and then put back, is no other's, though it is kept as well.
std::pair<const char*, const char*> Store::wordsFor(const std::string& text) const {
  if (written_.contains(std::hash<std::string>{}(text))) {
    return {"An earlier save of this game came back to the game's folder and is kept as ",
            "an earlier save of this game"};
  }
  if (isGame(text))
    return {"Another game was found in the game's folder and kept as ", "another game"};
  return {"A damaged file stood in place of the saved game, and is kept as ", "a damaged file"};
}

void Store::sayKept(const std::string& text, const std::string& name,
                    const std::string& keptPrevious) {
  std::string words = wordsFor(text).first + name;
  if (!keptPrevious.empty()) words += ", and its copy before as " + keptPrevious;
  say(words + ".");
}

/// Sets aside what stands at the record, which is not what this store read or wrote, and says so.
void Store::keepAnothersRecord(const std::string& text, int number,
                               const std::string& keptPrevious) {
  const bool game = isGame(text);
  const Aside aside = setAside(currentFile(), game ? "other" : "damaged", game ? number : 1);
  if (!aside.name.empty()) {
    sayKept(text, aside.name, keptPrevious);
  } else if (aside.dropped) {
    say("Another game was found in the game's folder, and lost: " + aside.outcome + ".");
  } else {
    throw std::runtime_error(std::string(wordsFor(text).second) + " stands at " + currentFile() +
                             ": " + aside.outcome);
  }
}

/// The copy before gives way where there is no room for both, but only while the record stands
/// to keep the game.
void Store::writeValues(const std::string& text, bool recordStands) {
  try {
    writeOver(currentFile(), text);
  } catch (const NoRoom&) {
    if (!recordStands || !standsThere(previousFile())) throw;
    folder_.remove(previousFile());
    knownPrevious_.reset();
    log_.warn("the copy before " + currentFile() +
              " gives way to it, as there is no room for both");
    writeOver(currentFile(), text);
  }
}

/// Each try starts afresh, as the cause may be gone, and so may the file.
void Store::setAsideWhatIsStuck() {
  for (auto stuck = stuck_.begin(); stuck != stuck_.end();) {
    const std::string file = stuck->first;
    ++stuck;
    const std::string outcome = setAsideDamaged(file);
    if (!stuck_.contains(file)) {
      log_.warn(file + " is set aside now: " + outcome);
    } else if (!standsThere(file)) {
      stuck_.erase(file);
    }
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
    log_.warn(std::string(error.what()) + "; " + setAsideDamaged(file));
    folder_.write(file, text);
  }
}

std::optional<Store::Loaded> Store::tryLoad(const std::string& file, const Check& check) {
  try {
    auto text = folder_.read(file);
    if (!text) return std::nullopt;
    Json json = parse(*text);
    Values values = numbersOf(json);
    check(values);
    return Loaded{std::move(*text), std::move(json), std::move(values)};
  } catch (const Unreadable&) {
    throw;  // The player's game may well be in it, so it is neither set aside nor replaced.
  } catch (const std::runtime_error& error) {
    const std::string outcome = setAsideDamaged(file);
    log_.warn(file + " is damaged (" + error.what() + "); " + outcome);
    damaged_.push_back(lastAside_);
    return std::nullopt;
  }
}

/// Tells what became of the file, and remembers it if it stays where it is.
std::string Store::setAsideDamaged(const std::string& file) {
  lastAside_ = setAside(file, "damaged");
  if (lastAside_.name.empty() && !lastAside_.dropped) {
    stuck_[file] = file + " cannot be set aside: " + lastAside_.outcome;
    return "it cannot be set aside, so it is left as it is: " + lastAside_.outcome;
  }
  stuck_.erase(file);
  return lastAside_.dropped ? "it is dropped: " + lastAside_.outcome
                            : "it is kept as " + lastAside_.name;
}

/// As `<name>.<kind>-<n><ending>`, with the first number from `first` that no file has. Whatever
/// stands at a name, even a folder or a file that cannot be read, takes that name.
Store::Aside Store::setAside(const std::string& file, const std::string& kind, int first,
                             const std::string& ending) {
  Aside aside{.file = file};
  try {
    for (int number = first;; ++number) {
      const std::string name = name_ + "." + kind + "-" + std::to_string(number) + ending;
      if (folder_.renameToNew(file, name)) {
        aside.name = name;
        aside.number = number;
        return aside;
      }
    }
  } catch (const FileDropped& error) {
    aside.dropped = true;
    aside.outcome = error.what();
  } catch (const std::runtime_error& error) {
    aside.outcome = error.what();
  }
  return aside;
}

}  // namespace isles::engine
