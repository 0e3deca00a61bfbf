// Labels: saving

#include "engine/store.h"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>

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

  int changesLeft = -1;

 protected:
  void tick() {
    if (changesLeft-- == 0) throw Failure("the disk is gone");
  }
};

/// Nothing catches it, as nothing runs in a killed process.
struct Killed {
  explicit Killed(const char* /*why*/) {}
};

void anything(const Values& /*values*/) {}

Values reopen(UserFolder& folder) {
  test::FakeLog noWarnings;
  return Store(folder, noWarnings, "s").load(anything);
}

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
    if (obstacles.contains(name)) throw InTheWay("cannot write " + name + ": Is a directory");
    FailingFolder::write(name, contents);
  }
  bool renameToNew(const std::string& from, const std::string& to) override {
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
    folder.changesLeft = 1;
    if (everything) folder.failure = "the disk is gone";
    store.flush({{"gold", 2}});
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
  const auto noDebts = [](const Values& values) {
    if (values.at("gold") < 0) throw std::runtime_error("in debt");
  };
  Store writer(folder, log, "s");
  writer.flush({{"gold", 1}});
  writer.flush({{"gold", 2}});

  int number = 0;
  for (const char* damage :
       {"", "{\"gold\": 2", "[2]", "{\"gold\": null}", "{\"gold\": 1e999}", "{\"gold\": -1}"}) {
    folder.files["s.json"] = damage;
    Store store(folder, log, "s");
    EXPECT_EQ(store.load(noDebts).at("gold"), 1) << damage;
    EXPECT_EQ(folder.read("s.damaged-" + std::to_string(++number) + ".json"), damage);
    EXPECT_EQ(log.warnings.size(), number);
    store.flush({{"gold", 5}});
  }

  folder.files["s.json"] = folder.files["s.previous.json"] = "?";
  EXPECT_THAT(Store(folder, log, "s").load(noDebts), testing::IsEmpty());
}

/// Can read no file of these names, as if they were folders or belonged to another user.
class UnreadableFolder : public test::MemoryFolder {
 public:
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
    folder.changesLeft = 0;
    log.warnings.clear();
    Store store(folder, log, "s");
    store.load(anything);
    store.flush({{"gold", 6}});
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
    folder.failure = "the folder is read-only";
    Store store(folder, log, "s");
    const Values loaded = both ? Values{} : Values{{"gold", 1}};
    EXPECT_EQ(store.load(anything), loaded);
    store.flush({{"gold", 3}});
    EXPECT_THAT(store.failure(), testing::AllOf(testing::HasSubstr("s.json cannot be set aside"),
                                                testing::HasSubstr("the folder is read-only")));
    folder.failure = "the disk is full";
    store.flush({{"gold", 4}});
    EXPECT_THAT(store.failure(), testing::HasSubstr("the disk is full")) << both;
    folder.failure.clear();
    log.warnings.clear();
    store.flush({{"gold", 5}});
    EXPECT_EQ(store.failure(), "") << both;
    EXPECT_EQ(folder.files.at("s.damaged-1.json"), damage) << both;
    EXPECT_EQ(folder.files.contains("s.damaged-2.json"), both);
    EXPECT_THAT(log.warnings, testing::Contains(testing::HasSubstr("kept as s.damaged-1.json")));
    EXPECT_EQ(reopen(folder).at("gold"), 5) << both;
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
  store.flush({{"gold", 1}});
  folder.failure.clear();
  Store(folder, log, "s").flush({{"gold", 7}});  // Such as another copy's game, saved meanwhile.
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_EQ(reopen(folder).at("gold"), 2);
  EXPECT_EQ(folder.files.at("s.damaged-1.json"), "{\n \"gold\": 7\n}\n");
  EXPECT_THAT(log.warnings, testing::Contains(testing::HasSubstr("kept as s.damaged-1.json")));
  store.flush({{"gold", 3}});
  EXPECT_EQ(reopen(folder).at("gold"), 3);
  EXPECT_FALSE(folder.files.contains("s.damaged-2.json"));
}

/// Is denied the files that are locked, as if they belonged to another user.
class LockedFolder : public test::MemoryFolder {
 public:
  std::optional<std::string> read(const std::string& name) const override {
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
    if (unreadable == std::string("s.previous.json")) folder.files["s.json"] = "?";
    folder.locked = {unreadable};
    const auto before = folder.files;
    EXPECT_THAT([&] { Store(folder, log, "s").load(anything); },
                testing::ThrowsMessage<Unreadable>(testing::HasSubstr("Permission denied")));
    EXPECT_EQ(folder.files.at(unreadable), before.at(unreadable)) << unreadable;
    EXPECT_FALSE(folder.files.contains("s.damaged-2.json")) << unreadable;
  }
}

TEST(Store, ShowsNoRawBytesOfAFile) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  folder.files["s.json"] = "{\"\\u001b[2J\\u0007" + std::string(10'000, 'x') + "\": true}";
  Store(folder, log, "s").load(anything);
  ASSERT_EQ(log.warnings.size(), 1);
  const std::string& warning = log.warnings.front();
  EXPECT_LT(warning.size(), 200);
  EXPECT_TRUE(std::ranges::all_of(warning, [](char letter) {
    return letter >= ' ' && letter <= '~';
  })) << warning;
  EXPECT_THAT(warning, testing::HasSubstr("\\x1b[2J\\x07xxx"));
}

}  // namespace
}  // namespace isles::engine
