// Labels: saving

#include "engine/store.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <type_traits>
#include <utility>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/fakes.h"

namespace isles::engine {
namespace {

using Values = Store::Values;

/// Breaks down at its n-th change, which it leaves undone.
template <class Failure>
class FailingFolder : public test::MemoryFolder {
 public:
  void write(const std::string& name, const std::string& contents) override {
    tick();
    MemoryFolder::write(name, contents);
  }
  bool renameToNew(const std::string& from, const std::string& to) override {
    tick();
    return MemoryFolder::renameToNew(from, to);
  }
  void remove(const std::string& name) override {
    tick();
    MemoryFolder::remove(name);
  }

  int changesLeft = -1;

 protected:
  // The overrides here call it before the base, so a failed change leaves the files as they were.
  // With changesLeft at 1, the first change passes and takes it to 0, and the second throws and
  // takes it to -1, from where changes pass again. A negative count means no failure.
  void tick() {
    if (changesLeft-- == 0) throw Failure("the disk is gone");
  }
};

/// Nothing catches it, as nothing runs in a killed process.
struct Killed {
  // Takes a text as std::runtime_error does, so that tick() can throw either. It has no base
  // class, so a handler for std::exception lets it through to the test.
  explicit Killed(const char* /*why*/) {}
};

// Accepts whatever was loaded. A check turns values down by throwing, as noDebts does further
// down.
void anything(const Values& /*values*/) {}

// Reads with a new Store, so the values come from the folder and not from what the Store that
// saved them remembers. The load may itself change the folder, as it sets damaged files aside.
Values reopen(UserFolder& folder) {
  test::FakeLog noWarnings;
  return Store(folder, noWarnings, "s").load(anything);
}

/// The text that a store writes for these values.
std::string textOf(const Values& values) {
  // Goes through a Store of its own, so that the texts in the tests have the store's layout. Gold
  // at 1 gives a brace, an indented line and a closing brace, each with its line end, 15 bytes in
  // all.
  test::MemoryFolder folder;
  test::FakeLog log;
  Store(folder, log, "s").flush(values);
  return folder.files.at("s.json");
}

/// A run of the game on the folder: it loads what is there, and then saves.
struct Session {
  explicit Session(UserFolder& folder) : store(folder, log, "s") {
    log.expectWarnings = true;
    store.load(anything);
  }
  test::FakeLog log;
  Store store;
};

/// Whether the folder holds this text, under any name.
bool holds(const test::MemoryFolder& folder, const std::string& text) {
  return std::ranges::any_of(folder.files, [&](const auto& file) { return file.second == text; });
}

/// A folder and the runs of the game on it.
template <class Folder>
struct World {
  Session& start() { return sessions.emplace_back(folder); }
  // Declared before the sessions, so that it outlives the stores that use it.
  Folder folder;
  // A deque, as emplace_back() leaves the earlier sessions where they are, and a Store is built on
  // the log inside its own Session.
  std::deque<Session> sessions;
};

/// Runs `save` once for each step of it that a kill can stop, the first time with the kill before
/// its first change to the folder, and the last time with no kill at all; `look` sees the folder
/// after each, with whether it was killed.
template <class Folder = FailingFolder<Killed>>
void killAtEveryStep(const std::type_identity_t<std::function<void(World<Folder>&)>>& before,
                     const std::type_identity_t<std::function<void(World<Folder>&)>>& save,
                     const std::type_identity_t<std::function<void(Folder&, bool)>>& look) {
  // Each round starts from a new world, so a kill leaves nothing behind for the next. Where `save`
  // makes three changes, steps 0, 1 and 2 are killed at the first, second and third, and step 3
  // runs through and ends the loop. The type_identity_t in the parameters keeps Folder from being
  // deduced from them, so lambdas convert to std::function and Folder is the default unless the
  // call names it.
  for (int step = 0;; ++step) {
    World<Folder> world;
    before(world);
    // Set after before(), whose own changes must not be counted.
    world.folder.changesLeft = step;
    try {
      save(world);
    } catch (const Killed&) {
      world.folder.changesLeft = -1;
      look(world.folder, true);
      continue;
    }
    // The count now stands at 0, so the next change would throw, and `look` may load and save on
    // this folder.
    world.folder.changesLeft = -1;
    look(world.folder, false);
    break;
  }
}

// Compares with no tolerance, so what is written must have enough digits for a double to come back
// as the same value. The product of 1.14s has no short decimal form, and the time has a fraction
// behind thirteen digits.
TEST(Store, NumbersSurviveExactly) {
  test::MemoryFolder folder;
  test::FakeLog log;
  const Values values{
      {"time", 1798295552123.4568}, {"price", 10 * 1.14 * 1.14}, {"n", -3}, {"huge", 1e300}};
  Store(folder, log, "s").flush(values);
  EXPECT_EQ(reopen(folder), values);
}

TEST(Store, BeingKilledAtAnyStepLeavesTheOldValuesOrTheNew) {
  const Values before{{"gold", 1}};
  const Values after{{"gold", 2}};
  for (int step = 0;; ++step) {
    FailingFolder<Killed> folder;
    test::FakeLog log;
    Store store(folder, log, "s");
    store.flush(before);
    folder.changesLeft = step;
    try {
      store.flush(after);
    } catch (const Killed&) {
      EXPECT_THAT(reopen(folder), testing::AnyOf(before, after)) << "step " << step;
      continue;
    }
    // A flush over an existing record makes at least two changes, the copy before and the record
    // itself, so at least steps 0 and 1 were killed.
    EXPECT_GT(step, 1);
    EXPECT_EQ(reopen(folder), after);
    break;
  }
}

/// Holds, at some names, something that no file can replace, such as a folder.
class ObstructedFolder : public FailingFolder<Killed> {
 public:
  std::optional<std::string> read(const std::string& name) const override {
    if (obstacles.contains(name)) throw std::runtime_error(name + " is a folder");
    return FailingFolder::read(name);
  }
  void write(const std::string& name, const std::string& contents) override {
    // A type of its own, which lets a store tell a blocked name from a failing disk, and so set
    // aside what blocks it and write again.
    if (obstacles.contains(name)) throw InTheWay("cannot write " + name + ": Is a directory");
    FailingFolder::write(name, contents);
  }
  bool renameToNew(const std::string& from, const std::string& to) override {
    // An obstacle can be renamed though nothing can be written over it. A taken target gives false
    // and changes nothing, and just the rename that happens counts as a step.
    if (!obstacles.contains(from)) return FailingFolder::renameToNew(from, to);
    if (files.contains(to) || obstacles.contains(to)) return false;
    tick();
    obstacles.erase(from);
    obstacles.insert(to);
    return true;
  }

  std::set<std::string> obstacles;
};

TEST(Store, WhatIsInTheWayIsSetAsideAndAKillAtAnyStepLeavesTheOldValuesOrTheNew) {
  for (const char* obstructed : {"s.previous.json", "s.json"}) {
    for (int step = 0;; ++step) {
      ObstructedFolder folder;
      test::FakeLog log;
      log.expectWarnings = true;
      Store store(folder, log, "s");
      store.flush({{"gold", 1}});
      store.flush({{"gold", 2}});
      folder.files.erase(obstructed);
      // With s.damaged-1.json blocked too, setting aside has to go on to number 2.
      folder.obstacles = {obstructed, "s.damaged-1.json"};
      folder.changesLeft = step;
      try {
        store.flush({{"gold", 3}});
      } catch (const Killed&) {
        folder.obstacles.erase(obstructed);  // As a load would set it aside.
        // Where the folder stands in place of the record, the copy before was all there was.
        const double old = obstructed == std::string("s.json") ? 1 : 2;
        EXPECT_THAT(reopen(folder).at("gold"), testing::AnyOf(old, 2, 3)) << obstructed << step;
        continue;
      }
      EXPECT_EQ(store.failure(), "") << obstructed;
      EXPECT_TRUE(folder.obstacles.contains("s.damaged-2.json")) << obstructed;
      EXPECT_EQ(reopen(folder).at("gold"), 3) << obstructed;
      break;
    }
  }
}

TEST(Store, AFailedFlushIsReportedAndTriedAgain) {
  // Only the record's write fails, or every write.
  for (const bool everything : {false, true}) {
    FailingFolder<std::runtime_error> folder;
    test::FakeLog log;
    log.expectWarnings = true;
    Store store(folder, log, "s");
    store.flush({{"gold", 1}});
    // The flush writes the copy before first, which takes the count to 0, and then the record,
    // which throws.
    folder.changesLeft = 1;
    if (everything) folder.failure = "the disk is gone";
    store.flush({{"gold", 2}});
    // One warning, for the record, even in the round where the copy before fails as well.
    EXPECT_THAT(log.warnings,
                testing::ElementsAre(testing::AllOf(testing::StartsWith("cannot save s.json: "),
                                                    testing::EndsWith("the disk is gone"))));
    EXPECT_EQ(reopen(folder).at("gold"), 1);
    folder.failure.clear();
    store.flush({{"gold", 2}});
    EXPECT_EQ(reopen(folder).at("gold"), 2);
  }
}

TEST(Store, ACopyBeforeThatCannotBeWrittenNeverKeepsTheValuesFromBeingSaved) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  Store store(folder, log, "s");
  store.flush({{"gold", 1}});
  folder.onWrite = [&](const std::string& name) {
    if (name == "s.previous.json") throw std::runtime_error("the disk is gone");
  };
  store.flush({{"gold", 2}});
  // failure() speaks of the values, which were saved, so the lost copy shows up in the log alone.
  EXPECT_EQ(store.failure(), "");
  EXPECT_THAT(log.warnings,
              testing::ElementsAre("cannot keep the copy before s.json: the disk is gone"));
  folder.onWrite = nullptr;
  EXPECT_EQ(reopen(folder).at("gold"), 2);
}

TEST(Store, ADamagedFileIsKeptAsideAndThePreviousCopyTakesOver) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  // Well-formed values that the check turns down count as damage too, as the text with gold at -1
  // shows.
  const auto noDebts = [](const Values& values) {
    if (!values.contains("gold")) throw std::runtime_error("no gold");
    if (values.at("gold") < 0) throw std::runtime_error("in debt");
  };
  Store writer(folder, log, "s");
  writer.flush({{"gold", 1}});
  // The record now has 2 and the copy before has 1, so a load that gives 1 has come from the copy.
  writer.flush({{"gold", 2}});

  int number = 0;
  for (const char* damage :
       {"", "{\"gold\": 2", "[2]", "{\"gold\": null}", "{\"gold\": 1e999}", "{\"gold\": -1}",
        "{\"gold\": 1, \"gold\": 1}", "{\"gold\": 1, \"later\": {\"k\": 1, \"k\": 2}}",
        "{\"gold\": 1, \"later\": [1e999]}"}) {
    folder.files["s.json"] = damage;
    Store store(folder, log, "s");
    EXPECT_EQ(store.load(noDebts).at("gold"), 1) << damage;
    EXPECT_EQ(folder.read("s.damaged-" + std::to_string(++number) + ".json"), damage);
    // The log is shared by all rounds, so this asks for one warning a round and none from the
    // flush.
    EXPECT_EQ(log.warnings.size(), number);
    // Writes a new record but has to leave the copy before at 1: the damaged record was moved away
    // and is not worth copying, and the next round expects 1 again.
    store.flush({{"gold", 5}});
  }

  folder.files["s.json"] = folder.files["s.previous.json"] = "?";
  EXPECT_THAT(Store(folder, log, "s").load(noDebts), testing::IsEmpty());
}

TEST(Store, SaysWhyAFileIsDamaged) {
  // Pairs the raw text of a file with the reason that the warning must give for it. Some of these
  // texts are sound JSON, such as the one with a blank before the brace or with two line ends
  // after it. A store's file still has to begin with the brace and end with its partner and at
  // most one line end.
  const std::pair<std::string, const char*> cases[] = {
      {"", "it is empty"},
      {"\n", "it is empty"},
      {R"({"gold": 2)", "it is not valid JSON"},
      {R"({"gold": 2} {})", "it is not valid JSON"},
      {"[2]", "it is not a JSON object"},
      {R"({"gold": 1e400})", "a number is out of range"},
      {R"({"gold": -1e400})", "a number is out of range"},
      {"{\"gold\": 1, \"word\": \"\xff\"}", "it is not UTF-8"},
      {R"({"gold": 1, "word": "\ud800"})",
       "a string is no Unicode text, as it holds half a surrogate pair"},
      {R"({"gold": 1, "gold": 1})", "\"gold\" is there twice"},
      {"{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}", "it is nested too deeply"},
      {"\xef\xbb\xbf{\"gold\": 1}\n", "it begins with a byte-order mark"},
      {" {\"gold\": 1}\n", "something comes before the object"},
      {"{\"gold\": 1}\n" + std::string(900'000, ' '), "something follows the object"},
      {"{\"gold\": 1}\n\n", "something follows the object"},
  };
  for (const auto& [text, why] : cases) {
    test::MemoryFolder folder;
    folder.files["s.json"] = text;
    test::FakeLog log;
    log.expectWarnings = true;
    EXPECT_THAT(Store(folder, log, "s").load(anything), testing::IsEmpty());
    EXPECT_THAT(log.warnings, testing::ElementsAre("s.json is damaged (" + std::string(why) +
                                                   "); it is kept as s.damaged-1.json"))
        << text.substr(0, 40);
  }
  // What the game writes, and the same without its line's end.
  for (const char* sound : {"{\n \"gold\": 1\n}\n", "{\"gold\": 1}"}) {
    test::MemoryFolder folder;
    folder.files["s.json"] = sound;
    EXPECT_EQ(reopen(folder), (Values{{"gold", 1}})) << sound;
  }
}

/// Can read no file of these names, as if they were folders or belonged to another user.
class UnreadableFolder : public test::MemoryFolder {
 public:
  // Throws for files set aside while they still stand in `files`, so the store cannot learn by
  // reading whether such a name is free.
  std::optional<std::string> read(const std::string& name) const override {
    if (name.find("damaged") != std::string::npos) throw std::runtime_error("it is unreadable");
    return MemoryFolder::read(name);
  }
};

TEST(Store, NeverWritesOverADamagedFile) {
  const std::string damage = "{\"gold\": 2";
  const auto keeps = [&](const test::MemoryFolder& folder) {
    return std::ranges::any_of(folder.files,
                               [&](const auto& file) { return file.second == damage; });
  };
  test::FakeLog log;
  log.expectWarnings = true;

  UnreadableFolder unreadable;
  unreadable.files["s.damaged-1.json"] = "?";
  unreadable.files["s.json"] = damage;
  Store store(unreadable, log, "s");
  EXPECT_THAT(store.load(anything), testing::IsEmpty());
  store.flush({{"gold", 3}});
  EXPECT_TRUE(keeps(unreadable));
  EXPECT_EQ(unreadable.files.at("s.damaged-1.json"), "?");

  // If it cannot be set aside, it stays where it is, and is not saved over.
  for (const int failure : {0, 1}) {
    FailingFolder<std::runtime_error> folder;
    Store(folder, log, "s").flush({{"gold", 1}});
    Store(folder, log, "s").flush({{"gold", 5}});
    folder.files[failure == 0 ? "s.json" : "s.previous.json"] = damage;
    if (failure == 1) folder.files.erase("s.json");
    // The load's attempt to set the damage aside is the first change and throws. The count is then
    // negative, so the flushes work on a folder that takes changes again.
    folder.changesLeft = 0;
    log.warnings.clear();
    Store store(folder, log, "s");
    store.load(anything);
    store.flush({{"gold", 6}});
    // Matters where the copy before is the damaged one: a save over an existing record writes
    // s.previous.json, where the damage may still be.
    store.flush({{"gold", 7}});
    EXPECT_TRUE(keeps(folder)) << failure;
    EXPECT_THAT(log.warnings.front(), testing::HasSubstr("cannot be set aside")) << failure;
  }
}

TEST(Store, ADamagedFileThatCouldNotBeSetAsideIsSetAsideAtTheFirstSaveThatCan) {
  const std::string damage = "{\"gold\": 2";
  // Only the record is damaged, so the copy before takes over; or both are.
  for (const bool both : {false, true}) {
    test::MemoryFolder folder;
    test::FakeLog log;
    log.expectWarnings = true;
    Store writer(folder, log, "s");
    writer.flush({{"gold", 1}});
    writer.flush({{"gold", 1.5}});
    folder.files["s.json"] = damage;
    if (both) folder.files["s.previous.json"] = damage;
    // Set before the load, which can still read but cannot rename the damage away.
    folder.failure = "the folder is read-only";
    Store store(folder, log, "s");
    const Values loaded = both ? Values{} : Values{{"gold", 1}};
    EXPECT_EQ(store.load(anything), loaded);
    store.flush({{"gold", 3}});
    EXPECT_THAT(store.failure(), testing::AllOf(testing::HasSubstr("s.json cannot be set aside"),
                                                testing::HasSubstr("the folder is read-only")));
    // Another cause, so that failure() shows whether this flush tried again or just repeated the
    // last message.
    folder.failure = "the disk is full";
    store.flush({{"gold", 4}});
    EXPECT_THAT(store.failure(), testing::HasSubstr("the disk is full")) << both;
    folder.failure.clear();
    log.warnings.clear();
    store.flush({{"gold", 5}});
    EXPECT_EQ(store.failure(), "") << both;
    EXPECT_EQ(folder.files.at("s.damaged-1.json"), damage) << both;
    // One name for each damaged file, so number 2 is there just in the round with both damaged.
    EXPECT_EQ(folder.files.contains("s.damaged-2.json"), both);
    EXPECT_THAT(log.warnings, testing::Contains(testing::HasSubstr("kept as s.damaged-1.json")));
    EXPECT_EQ(reopen(folder).at("gold"), 5) << both;
    // Saving has to work as usual again: the 5 moves to the copy before and the 6 becomes the
    // record.
    store.flush({{"gold", 6}});
    EXPECT_EQ(reopen(folder).at("gold"), 6) << both;
    EXPECT_EQ(folder.files.at("s.previous.json"), "{\n \"gold\": 5\n}\n") << both;
  }
}

TEST(Store, ADamagedFileThatCouldNotBeSetAsideAndThenWentIsNoLongerInTheWay) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  folder.files["s.json"] = "?";
  folder.failure = "the folder is read-only";
  Store store(folder, log, "s");
  store.load(anything);
  folder.files.erase("s.json");  // By the player, say.
  store.flush({{"gold", 1}});
  // The message is about writing and no longer about setting aside, so the flush looked at the
  // folder again and did not go by what the load had found.
  EXPECT_EQ(store.failure(), "cannot write s.json: the folder is read-only");
  folder.failure.clear();
  store.flush({{"gold", 1}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_FALSE(folder.files.contains("s.damaged-1.json"));
  EXPECT_EQ(reopen(folder).at("gold"), 1);
}

TEST(Store, AKillAtAnyStepOfSettingAsideLateLeavesTheOldValuesOrTheNew) {
  for (int step = 0;; ++step) {
    FailingFolder<Killed> folder;
    test::FakeLog log;
    log.expectWarnings = true;
    Store(folder, log, "s").flush({{"gold", 1}});
    // Leaves 1 in the copy before and damage in the record. The load then fails to move the
    // damage, so the flush has to do it before it saves.
    folder.files["s.previous.json"] = folder.files.at("s.json");
    folder.files["s.json"] = "?";
    folder.failure = "the folder is read-only";
    Store store(folder, log, "s");
    store.load(anything);
    folder.failure.clear();
    folder.changesLeft = step;
    try {
      store.flush({{"gold", 2}});
    } catch (const Killed&) {
      test::FakeLog afterwards;
      afterwards.expectWarnings = true;
      EXPECT_THAT(Store(folder, afterwards, "s").load(anything).at("gold"), testing::AnyOf(1, 2));
      EXPECT_TRUE(folder.files.contains("s.json") || folder.files.contains("s.damaged-1.json"));
      continue;
    }
    EXPECT_EQ(reopen(folder).at("gold"), 2);
    EXPECT_EQ(folder.files.at("s.damaged-1.json"), "?");
    break;
  }
}

TEST(Store, ARecordThatCameAfterALoadThatFoundNoneIsKeptRatherThanSavedOver) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  Store store(folder, log, "s");
  EXPECT_THAT(store.load(anything), testing::IsEmpty());
  folder.failure = "the disk is full";
  // Fails, so the store has still written nothing, and a record found later cannot be its own.
  store.flush({{"gold", 1}});
  folder.failure.clear();
  Store(folder, log, "s").flush({{"gold", 7}});  // Such as another copy's game, saved meanwhile.
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_EQ(reopen(folder).at("gold"), 2);
  EXPECT_EQ(folder.files.at("s.other-1.json"), "{\n \"gold\": 7\n}\n");
  EXPECT_THAT(store.takeNotices(),
              testing::ElementsAre(testing::HasSubstr("kept as s.other-1.json")));
  // The record is now the store's own, so this save replaces it and keeps no second file.
  store.flush({{"gold", 3}});
  EXPECT_EQ(reopen(folder).at("gold"), 3);
  EXPECT_FALSE(folder.files.contains("s.other-2.json"));
}

/// Is denied the files that are locked, as if they belonged to another user.
class LockedFolder : public test::MemoryFolder {
 public:
  std::optional<std::string> read(const std::string& name) const override {
    // The type says that the file may be sound though closed to the store, so the load passes the
    // error on instead of taking the file for damaged.
    if (locked.contains(name)) throw Unreadable("cannot read " + name + ": Permission denied");
    return MemoryFolder::read(name);
  }
  std::set<std::string> locked;
};

TEST(Store, AFileThatCannotBeReadIsNoDamageAndIsLeftAsItIs) {
  for (const char* unreadable : {"s.json", "s.previous.json"}) {
    LockedFolder folder;
    test::FakeLog log;
    log.expectWarnings = true;
    Store writer(folder, log, "s");
    writer.flush({{"gold", 1}});
    writer.flush({{"gold", 2}});
    // The copy before is read where the record is damaged, so the record has to be broken to get
    // the load that far.
    if (unreadable == std::string("s.previous.json")) folder.files["s.json"] = "?";
    folder.locked = {unreadable};
    const auto before = folder.files;
    EXPECT_THAT([&] { Store(folder, log, "s").load(anything); },
                testing::ThrowsMessage<Unreadable>(testing::HasSubstr("Permission denied")));
    EXPECT_EQ(folder.files.at(unreadable), before.at(unreadable)) << unreadable;
    // Number 1 may hold the broken record; a number 2 would mean that the locked copy was moved
    // too.
    EXPECT_FALSE(folder.files.contains("s.damaged-2.json")) << unreadable;
  }
}

TEST(Store, ShowsNoRawBytesOfAFile) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  // The JSON escapes stand for control characters, which a terminal would act on. The key is there
  // twice, so the reason for the damage quotes it, and the warning has to escape it and cut its
  // 10'000 letters short.
  const std::string key = "\"\\u001b[2J\\u0007" + std::string(10'000, 'x') + "\"";
  folder.files["s.json"] = "{" + key + ": 1, " + key + ": 2}";
  Store(folder, log, "s").load(anything);
  ASSERT_EQ(log.warnings.size(), 1);
  const std::string& warning = log.warnings.front();
  EXPECT_LT(warning.size(), 200);
  EXPECT_TRUE(std::ranges::all_of(warning, [](char letter) {
    return letter >= ' ' && letter <= '~';
  })) << warning;
  EXPECT_THAT(warning, testing::HasSubstr("\\x1b[2J\\x07xxx"));
}

TEST(Store, AGameThatItDidNotReadOrWriteIsKeptRatherThanSavedOver) {
  const std::string mine = textOf({{"gold", 1}});
  const std::string another = textOf({{"gold", 7}});
  const std::string anothersCopy = textOf({{"gold", 6}});
  // Loads 0 and saves 1, which leaves 1 as the record and 0 as the copy before.
  const auto playOn = [&](World<FailingFolder<Killed>>& world) {
    world.folder.files = {{"s.json", textOf({{"gold", 0}})}};
    world.start().store.flush({{"gold", 1}});
  };
  // A folder that holds another game is swapped in during play, or a backup is put back; and the
  // game saves again, or saves only what it loaded.
  for (const double gold : {2.0, 1.0}) {
    killAtEveryStep(
        playOn,
        [&](auto& world) {
          // Puts the files in directly, past tick(), so the swap is no step of its own. This run's
          // 1 is gone from the folder now.
          world.folder.files = {{"s.json", another}, {"s.previous.json", anothersCopy}};
          world.sessions.front().store.flush({{"gold", gold}});
        },
        [&](auto& folder, bool killed) {
          EXPECT_TRUE(holds(folder, another) && holds(folder, anothersCopy)) << killed;
          // It is 7 where the other game is still the record, 1 from this run's last save, or the
          // new value.
          EXPECT_THAT(reopen(folder).at("gold"), testing::AnyOf(7, 1, gold)) << killed;
          if (killed) return;
          EXPECT_EQ(folder.files.at("s.other-1.json"), another);
          EXPECT_EQ(folder.files.at("s.other-1.previous.json"), anothersCopy);
          // The swap took this run's last record away, so the store has to write the copy before
          // from what it remembers.
          EXPECT_EQ(folder.files.at("s.previous.json"), mine);
          EXPECT_EQ(reopen(folder).at("gold"), gold);
        });
  }
  World<FailingFolder<Killed>> world;
  playOn(world);
  world.folder.files["s.json"] = another;
  Store& store = world.sessions.front().store;
  store.takeNotices();
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_THAT(store.takeNotices(),
              testing::ElementsAre(
                  "Another game was found in the game's folder and kept as s.other-1.json."));
}

TEST(Store, AKillAtAnyStepOfKeepingAnotherGameThenTheNextRunLosesNeitherGame) {
  const std::string another = textOf({{"gold", 7}});
  const std::string anothersCopy = textOf({{"gold", 6}});
  // A backup of the record alone is put back, or of both files; and the game saves again, or
  // saves only what it loaded.
  for (const bool both : {false, true}) {
    for (const double gold : {2.0, 1.0}) {
      const std::string newest = textOf({{"gold", gold}});
      const std::string mine = textOf({{"gold", 1}});
      killAtEveryStep(
          [&](auto& world) {
            world.folder.files = {{"s.json", textOf({{"gold", 0}})}};
            world.start().store.flush({{"gold", 1}});
            // With the record alone put back, s.previous.json still holds this run's 0.
            world.folder.files["s.json"] = another;
            if (both) world.folder.files["s.previous.json"] = anothersCopy;
          },
          [&](auto& world) {
            world.sessions.front().store.flush({{"gold", gold}});
          },
          [&](auto& folder, bool killed) {
            // This run's own game, where the kill left it on disk: the one it was saving, or the
            // one that it saved last.
            const std::optional<double> ours = holds(folder, newest) ? std::optional(gold)
                                               : holds(folder, mine) ? std::optional(1.0)
                                                                     : std::nullopt;
            test::FakeLog log;
            log.expectWarnings = true;
            Store next(folder, log, "s");
            const double played = next.load(anything).at("gold");
            // Saves a value that differs from the others, so whatever the next run writes over
            // shows up as lost in the checks that follow.
            next.flush({{"gold", 50}});
            const auto said = next.takeNotices();
            EXPECT_TRUE(holds(folder, another)) << both << gold << killed;
            // Unless the next run plays the other game, which then has its own copy before.
            EXPECT_TRUE(!both || played == 7 || holds(folder, anothersCopy)) << gold << killed;
            // Empty where the kill came before the first change: the other game had replaced the
            // 1, and the new values were not written yet, so the next run has nothing of this one
            // to keep.
            if (ours) {
              // Playing on from another game than this run's is allowed, but then the player has
              // to be told.
              EXPECT_TRUE(played == *ours || !said.empty()) << both << gold << killed;
              EXPECT_TRUE(holds(folder, textOf({{"gold", *ours}}))) << both << gold << killed;
            }
            EXPECT_TRUE(killed || played == gold);
          });
    }
  }
}

/// Cannot write the file of this name.
class RefusingFolder : public test::MemoryFolder {
 public:
  void write(const std::string& name, const std::string& contents) override {
    // Refuses one name, while renames and writes to other names still work, so setting a file
    // aside can succeed where the save after it fails.
    if (name == refused) throw std::runtime_error("cannot write " + name + ": the disk is failing");
    MemoryFolder::write(name, contents);
  }
  std::string refused;
};

TEST(Store, AnotherGameIsKeptOnceHoweverOftenTheSaveFails) {
  RefusingFolder folder;
  Session session(folder);
  session.store.flush({{"gold", 1}});
  folder.files["s.json"] = textOf({{"gold", 7}});
  folder.refused = "s.json";
  for (int flush = 0; flush < 3; ++flush) {
    // The three attempts meet the same other game, which must not take a new number at each.
    session.store.flush({{"gold", 2}});
    EXPECT_THAT(session.store.failure(), testing::HasSubstr("the disk is failing"));
  }
  // The notice waits for a save that goes through, and then comes once.
  EXPECT_THAT(session.store.takeNotices(), testing::IsEmpty());
  folder.refused.clear();
  session.store.flush({{"gold", 2}});
  EXPECT_THAT(session.store.takeNotices(), testing::ElementsAre(testing::HasSubstr("s.other-1")));
  EXPECT_EQ(folder.files.at("s.other-1.json"), textOf({{"gold", 7}}));
  EXPECT_FALSE(folder.files.contains("s.other-2.json"));
  EXPECT_EQ(reopen(folder).at("gold"), 2);
}

TEST(Store, ItsOwnEarlierSaveThatComesBackIsKeptAndCalledSo) {
  test::MemoryFolder folder;
  folder.files["s.json"] = textOf({{"gold", 0}});
  Session session(folder);
  session.store.flush({{"gold", 1}});
  // The folder is swapped for another's, and put back.
  const auto own = std::exchange(folder.files, {{"s.json", textOf({{"gold", 7}})}});
  session.store.flush({{"gold", 2}});
  // Brings back the record with 1 and its copy with 0, while the store last wrote 2. The earlier
  // s.other-1.json went away with the other folder, so number 1 is free again and both notices
  // name it.
  folder.files = own;
  session.store.flush({{"gold", 3}});
  EXPECT_THAT(session.store.takeNotices(),
              testing::ElementsAre(
                  "Another game was found in the game's folder and kept as s.other-1.json.",
                  "An earlier save of this game came back to the game's folder and is kept as "
                  "s.other-1.json, and its copy before as s.other-1.previous.json."));
  EXPECT_EQ(folder.files.at("s.other-1.json"), textOf({{"gold", 1}}));
  EXPECT_EQ(reopen(folder).at("gold"), 3);
}

TEST(Store, TwoRunsOnOneFolderEachKeepTheOthersGame) {
  // As on a home that two computers share, where the folder cannot be locked.
  test::MemoryFolder folder;
  folder.files["s.json"] = textOf({{"gold", 1}});
  Session one(folder);
  Session other(folder);
  // `one` makes the record 2. `other` had loaded 1, so it keeps the 2 as number 1 and writes 8.
  // `one` then finds 8 where it left 2, keeps it as number 2 and writes 3, which `other` in turn
  // keeps as number 3.
  one.store.flush({{"gold", 2}});
  other.store.flush({{"gold", 8}});
  one.store.flush({{"gold", 3}});
  // The same value that it saved last, but the record is now the other run's, so it has to be
  // written again.
  other.store.flush({{"gold", 8}});
  for (const auto& [text, where] : {std::pair{textOf({{"gold", 2}}), "s.other-1.json"},
                                    {textOf({{"gold", 8}}), "s.other-2.json"},
                                    {textOf({{"gold", 3}}), "s.other-3.json"}}) {
    EXPECT_EQ(folder.files.at(where), text) << where;
  }
  EXPECT_EQ(reopen(folder).at("gold"), 8);
  EXPECT_THAT(one.store.takeNotices(), testing::ElementsAre(testing::HasSubstr("s.other-2.json")));
  EXPECT_THAT(other.store.takeNotices(),
              testing::ElementsAre(testing::HasSubstr("s.other-1.json"),
                                   testing::HasSubstr("s.other-3.json")));
}

/// A disk with room for this many bytes and no more, counted as the folder's files take them.
class SmallDisk : public FailingFolder<Killed> {
 public:
  void write(const std::string& name, const std::string& contents) override {
    std::size_t used = 0;
    for (const auto& file : files) used += file.second.size();
    // The new file is written whole before the old one goes.
    if (used + contents.size() > room) {
      // Thrown before tick(), so a write without room counts as no step.
      throw NoRoom("cannot write " + name + ": No space left on device");
    }
    FailingFolder::write(name, contents);
  }
  std::size_t room = 0;
};

TEST(Store, TheCopyBeforeGivesWayToTheValuesWhereThereIsNoRoomForBoth) {
  // The records of this test are 15 bytes each, as gold has one digit. In a room of 30, the record
  // and its copy fill the disk. A new record needs 15 bytes more until it replaces the old one, so
  // it fits once the copy is gone. In a room of 29, not even two records fit, and the saves fail.
  const std::size_t record = textOf({{"gold", 1}}).size();
  // Room for one record more than the first, or not quite.
  for (const std::size_t room : {2 * record, 2 * record - 1}) {
    const bool fits = room == 2 * record;
    killAtEveryStep<SmallDisk>(
        [&](auto& world) {
          world.folder.room = room;
          world.start().store.flush({{"gold", 1}});
          // A second run, so the saves begin from a record that was loaded and not written by the
          // same store.
          world.start();
        },
        [&](auto& world) {
          for (const double gold : {2, 3, 4}) {
            Store& store = world.sessions.back().store;
            store.flush({{"gold", gold}});
            EXPECT_EQ(store.failure().empty(), fits) << store.failure();
          }
        },
        [&](auto& folder, bool killed) {
          const double gold = reopen(folder).at("gold");
          if (killed || !fits) {
            // A game is left even so: the 1 of the first save or a later one.
            EXPECT_GE(gold, 1) << room;
          } else {
            EXPECT_EQ(gold, 4);
          }
        });
  }
}

TEST(Store, KeysOfEveryTypeThatItIsNotGivenAreWrittenBackAsTheyWere) {
  const std::string later = R"({"gold": 1, "word": "x\u00e9", "list": [1, {"b": null}], "yes": true,
    "no": false, "none": null, "nested": {"k": [2.5, "z"]}, "huge": 12345678901234567890,
    "tiny": 1e-300, "empty": {}})";
  const auto asWritten = [&](double gold) {
    auto json = nlohmann::json::parse(later);
    json["gold"] = gold;
    return json;
  };
  killAtEveryStep(
      [&](auto& world) {
        world.folder.files["s.json"] = later;
        // The game gets the numbers at the top level. Words, lists, truth values, nulls and nested
        // objects stay with the store.
        EXPECT_EQ(world.start().store.load(anything),
                  (Values{{"gold", 1}, {"huge", 12345678901234567890.0}, {"tiny", 1e-300}}));
      },
      [](auto& world) {
        // A new game, which knows nothing of the later keys, and a second save.
        world.sessions.back().store.flush({{"gold", 2}});
        world.sessions.back().store.flush({{"gold", 3}});
      },
      [&](auto& folder, bool killed) {
        // at() throws where there is no s.json, so the record has to stand, whole, under its own
        // name after a kill too.
        const auto stored = nlohmann::json::parse(folder.files.at("s.json"));
        EXPECT_THAT(stored, testing::AnyOf(asWritten(1), asWritten(2), asWritten(3))) << killed;
        if (!killed) {
          EXPECT_EQ(stored, asWritten(3));
        }
      });
}

TEST(Store, WritesNothingThatIsLargerThanAFolderReads) {
  constexpr std::size_t kLargest = UserFolder::kLargestFile;
  // A later build's list of small numbers, as it stores it: indented, three times as large.
  const std::string list = "[" + std::string(299'999 * 2, 'x') + "1]";
  std::string later = R"({"gold": 1, "list": )" + list + "}\n";
  // Byte 21 is the first after the opening bracket. The last four bytes, which are the final 1,
  // the two closing brackets and the line end, stay as they are, so the text is valid JSON.
  for (std::size_t at = 21; at < later.size() - 4; at += 2) later[at] = '1', later[at + 1] = ',';
  // And one that fills what a folder reads to the byte, compact as it is, or one byte more.
  const auto filled = [&](std::size_t size) {
    const std::string start = R"({"gold":1,"word":")";
    // The 3 bytes are the closing quote, the brace and the line end, so the result is exactly
    // `size` long.
    return start + std::string(size - start.size() - 3, 'w') + "\"}\n";
  };
  struct Case {
    const char* what;
    std::string text;
    Values values;
    bool fits;
  };
  // Changing gold from 1 to 2 keeps the length, so the largest text stays at the limit and fits,
  // while one more key takes it over.
  const Case cases[] = {
      {"a list", later, {{"gold", 2}}, true},
      {"the largest", filled(kLargest), {{"gold", 2}}, true},
      {"the largest with a key more", filled(kLargest), {{"gold", 2}, {"n", 1}}, false},
      {"one byte more", filled(kLargest + 1), {{"gold", 2}}, false},
  };
  for (const auto& [what, text, values, fits] : cases) {
    test::MemoryFolder folder;
    folder.files["s.json"] = text;
    Session session(folder);
    session.store.flush(values);
    const std::string& written = folder.files.at("s.json");
    if (fits) {
      EXPECT_EQ(session.store.failure(), "") << what;
      EXPECT_LE(written.size(), kLargest) << what;
      auto json = nlohmann::json::parse(text);
      json["gold"] = 2;
      EXPECT_TRUE(nlohmann::json::parse(written) == json) << what;  // Too long to be shown.
    } else {
      EXPECT_THAT(session.store.failure(),
                  testing::HasSubstr("bytes, more than the 1048576 that the game reads"))
          << what;
      EXPECT_TRUE(written == text) << what;
      // There is no copy before either, so the size is checked before the first change to the
      // folder.
      EXPECT_EQ(folder.files.size(), 1) << what;
    }
  }
  // A record of its own keys alone is indented.
  EXPECT_EQ(textOf({{"gold", 1}}), "{\n \"gold\": 1\n}\n");
}

TEST(Store, SaysWhatTheLoadLost) {
  const std::string good = textOf({{"gold", 1}});
  struct Case {
    std::map<std::string, std::string> files;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {{{"s.json", good}, {"s.previous.json", "?"}}, {}},
      {{{"s.json", "[1]"}, {"s.previous.json", good}},
       {"The saved game was damaged, so the game goes on from the copy saved before it. It is kept "
        "as s.damaged-1.json."}},
      {{{"s.json", R"({"gold": 1, "gold": 2})"}, {"s.previous.json", "\"x\""}},
       {"The saved game and its copy were both damaged, so a new game starts. They are kept as "
        "s.damaged-1.json and s.damaged-2.json."}},
      {{{"s.previous.json", "null"}},
       {"The saved game was damaged, so a new game starts. It is kept as s.damaged-1.json."}},
  };
  for (const auto& [files, said] : cases) {
    test::MemoryFolder folder;
    folder.files = files;
    Session session(folder);
    // A damaged copy beside a sound record costs nothing of the game, so the first case expects no
    // notice.
    EXPECT_EQ(session.store.takeNotices(), said);
    session.store.flush({{"gold", 2}});
    EXPECT_THAT(session.store.takeNotices(), testing::IsEmpty());
    // The texts that the run started with are still somewhere after the save, the damaged ones as
    // well, whether set aside or turned into the copy before.
    for (const auto& [name, text] : files) EXPECT_TRUE(holds(folder, text)) << text;
  }
}

/// A folder that cannot be locked.
class UnguardedFolder : public test::MemoryFolder {
 public:
  std::string unguarded() const override { return "It cannot be locked."; }
};

TEST(Store, SaysOnceThatTheFolderMayBeShared) {
  UnguardedFolder folder;
  Session session(folder);
  session.store.flush({{"gold", 1}});
  session.store.flush({{"gold", 2}});
  // Two saves have passed, and the text is there once. After it was taken, a third save must not
  // bring it back.
  EXPECT_THAT(session.store.takeNotices(), testing::ElementsAre("It cannot be locked."));
  session.store.flush({{"gold", 3}});
  EXPECT_THAT(session.store.takeNotices(), testing::IsEmpty());
}

}  // namespace
}  // namespace isles::engine
