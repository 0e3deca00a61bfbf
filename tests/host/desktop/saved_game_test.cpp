// The store on a real disk, with hostile files in its way.
// Labels: saving

#include <fstream>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "engine/store.h"
#include "host/child_process.h"
#include "host/desktop/user_folder.h"
#include "host/scratch_folder.h"
#include "support/fakes.h"

namespace isles::host {
namespace {

namespace fs = std::filesystem;
using engine::Store;
using testing::ElementsAre;
using testing::HasSubstr;

struct Obstacle {
  const char* what;
  std::function<void(const fs::path&)> make;
};

const std::vector<Obstacle> kObstacles{
    {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    {"a pipe", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }},
    {"a link to endless zeros", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
    {"a link to nothing", [](const fs::path& at) { fs::create_symlink(at.string() + "-", at); }},
    {"a sparse terabyte",
     [](const fs::path& at) {
       std::ofstream(at).put('{');
       fs::resize_file(at, std::uintmax_t{1} << 40);
     }},
};

void anything(const Store::Values& /*values*/) {}

std::string contents(const fs::path& file) {
  std::ifstream stream(file);
  return {std::istreambuf_iterator<char>(stream), {}};
}

/// Saves gold 1 and then gold 2, so that the previous copy holds 1.
void saveTwice(engine::UserFolder& folder) {
  test::FakeLog log;
  Store store(folder, log, "record");
  store.flush({{"gold", 1}});
  store.flush({{"gold", 2}});
}

void saveTwice(const fs::path& game) {
  DiskUserFolder folder(game);
  saveTwice(folder);
}

/// Loads the record, and then saves this much gold.
double loadAndSave(const fs::path& game, double gold, int warnings) {
  DiskUserFolder folder(game);
  test::FakeLog log;
  log.expectWarnings = warnings > 0;
  Store store(folder, log, "record");
  const double loaded = store.load(anything).at("gold");
  store.flush({{"gold", gold}});
  EXPECT_EQ(log.warnings.size(), warnings);
  return loaded;
}

TEST(SavedGame, TakesThePreviousCopyWhateverStandsAsTheRecord) {
  for (const auto& [what, make] : kObstacles) {
    const test::ScratchFolder scratch;
    const fs::path game = scratch.path / "game";
    saveTwice(game);
    fs::remove(game / "record.json");
    make(game / "record.json");
    EXPECT_EQ(loadAndSave(game, 3, 1), 1) << what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(game / "record.damaged-1.json"))) << what;
    EXPECT_EQ(loadAndSave(game, 4, 0), 3) << what;
  }
}

TEST(SavedGame, KeepsEveryDamagedRecordWhateverStandsInItsWay) {
  for (const auto& [what, make] : kObstacles) {
    const test::ScratchFolder scratch;
    const fs::path game = scratch.path / "game";
    saveTwice(game);
    make(game / "record.damaged-1.json");
    std::ofstream(game / "record.json") << "{\"gold\": 2";
    EXPECT_EQ(loadAndSave(game, 3, 1), 1) << what;
    EXPECT_EQ(contents(game / "record.damaged-2.json"), "{\"gold\": 2") << what;
  }
}

TEST(SavedGame, WritesThroughNoLink) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  fs::create_directory(game);
  std::ofstream(scratch.path / "elsewhere.json") << "{\"gold\": 1}";
  fs::create_symlink(scratch.path / "elsewhere.json", game / "record.json");
  const fs::path victim = scratch.path / "victim";
  std::ofstream(victim) << "precious";
  for (const char* name : {"record.tmp", "record.json.tmp", "record.previous.json"}) {
    fs::create_symlink(victim, game / name);
  }

  EXPECT_EQ(loadAndSave(game, 2, 1), 1);  // The link for the copy before is set aside.
  EXPECT_EQ(loadAndSave(game, 3, 0), 2);
  EXPECT_EQ(loadAndSave(game, 4, 0), 3);
  EXPECT_EQ(contents(victim), "precious");
  EXPECT_EQ(contents(scratch.path / "elsewhere.json"), "{\"gold\": 1}");
}

TEST(SavedGame, SavesWhateverStandsWhereItWrites) {
  const std::pair<const char*, std::function<void(const fs::path&)>> obstacles[] = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a folder that holds a file",
       [](const fs::path& at) {
         fs::create_directory(at);
         std::ofstream(at / "photo.png") << "mine";
       }},
  };
  for (const char* name : {"record.previous.json", "record.json"}) {
    for (const auto& [what, make] : obstacles) {
      const test::ScratchFolder scratch;
      const fs::path game = scratch.path / "game";
      saveTwice(game);
      {
        DiskUserFolder folder(game);
        test::FakeLog log;
        log.expectWarnings = true;
        Store store(folder, log, "record");
        store.load(anything);
        fs::remove(game / name);
        make(game / name);  // While the game plays.
        store.flush({{"gold", 3}});
        EXPECT_EQ(store.failure(), "") << what << " at " << name;
        EXPECT_THAT(log.warnings, ElementsAre(HasSubstr("kept as record.damaged-1.json")));
      }
      EXPECT_TRUE(fs::is_directory(game / "record.damaged-1.json")) << what << " at " << name;
      EXPECT_EQ(loadAndSave(game, 4, 0), 3) << what << " at " << name;
      fs::remove(game / "record.json");
      EXPECT_EQ(loadAndSave(game, 5, 0), 3) << what << " at " << name;  // The copy before.
    }
  }
}

TEST(SavedGame, ARecordThatCannotBeReadIsLeftAsItIsAndSaidWhy) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  saveTwice(game);
  const std::string saved = contents(game / "record.json");
  fs::permissions(game / "record.json", fs::perms::none);
  test::asOrdinaryUser(scratch.path, [&] {
    DiskUserFolder folder(game);
    test::FakeLog log;
    Store store(folder, log, "record");
    EXPECT_THAT([&] { store.load(anything); },
                testing::ThrowsMessage<engine::Unreadable>(testing::AllOf(
                    testing::HasSubstr("record.json"), testing::HasSubstr("Permission denied"))));
  });
  fs::permissions(game / "record.json", fs::perms::owner_read);
  EXPECT_EQ(contents(game / "record.json"), saved);
  EXPECT_FALSE(fs::exists(game / "record.damaged-1.json"));
}

TEST(SavedGame, ARunThatCouldNotSaveAtFirstSavesAllItPlayedOnceItCan) {
  const std::string damage = "{\"gold\": 2";
  // A damaged record in a folder that cannot be written, so that it cannot be set aside; or no
  // folder, in one where none can be made.
  for (const bool damaged : {true, false}) {
    const test::ScratchFolder scratch;
    const fs::path game = scratch.path / "share/game";
    const fs::path locked = damaged ? game : game.parent_path();
    if (damaged) {
      saveTwice(game);
      std::ofstream(game / "record.json") << damage;
    }
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    test::asOrdinaryUser(scratch.path, [&] {
      DiskUserFolder folder(game);
      test::FakeLog log;
      log.expectWarnings = true;
      Store store(folder, log, "record");
      const Store::Values loaded = damaged ? Store::Values{{"gold", 1}} : Store::Values{};
      EXPECT_EQ(store.load(anything), loaded);
      store.flush({{"gold", 3}});
      EXPECT_THAT(store.failure(), HasSubstr("Permission denied"));
      if (damaged) {
        EXPECT_THAT(store.failure(), HasSubstr("record.json cannot be set aside"));
      }
      fs::permissions(locked, fs::perms::owner_all);
      store.flush({{"gold", 4}});
      EXPECT_EQ(store.failure(), "") << damaged;
    });
    if (damaged) {
      EXPECT_EQ(contents(game / "record.damaged-1.json"), damage);
    }
    EXPECT_EQ(loadAndSave(game, 5, 0), 4) << damaged;
  }
}

TEST(SavedGame, AGameThatASecondCopySavedWhileThisOneCouldNotIsKept) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "share/game";
  fs::create_directory(game.parent_path());
  fs::permissions(game.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  test::asOrdinaryUser(scratch.path, [&] {
    DiskUserFolder folder(game);
    test::FakeLog log;
    log.expectWarnings = true;
    Store store(folder, log, "record");
    store.load(anything);
    store.flush({{"gold", 1}});
    fs::permissions(game.parent_path(), fs::perms::owner_all);
    const test::Signpost saved;
    const test::Signpost gate;
    test::ChildProcess second([&] {
      DiskUserFolder theirs(game);
      saveTwice(theirs);
      saved.say('y');
      gate.hear();
    });
    ASSERT_EQ(saved.hear(), 'y');
    for (int flush = 0; flush < 2; ++flush) {
      store.flush({{"gold", 5}});
      EXPECT_THAT(store.failure(), HasSubstr("another copy of the game is playing"));
    }
    gate.say('g');
    EXPECT_EQ(second.wait(), 0);
    store.flush({{"gold", 3}});
    EXPECT_EQ(store.failure(), "");
    EXPECT_THAT(store.takeNotices(),
                ElementsAre("Another game was found in the game's folder and kept as "
                            "record.other-1.json, and its copy before as "
                            "record.other-1.previous.json."));
  });
  EXPECT_EQ(contents(game / "record.other-1.json"), "{\n \"gold\": 2\n}\n");
  EXPECT_EQ(contents(game / "record.other-1.previous.json"), "{\n \"gold\": 1\n}\n");
  EXPECT_EQ(loadAndSave(game, 4, 0), 3);
}

/// The text that the store writes for these values.
std::string textOf(const Store::Values& values) {
  test::MemoryFolder folder;
  test::FakeLog log;
  Store(folder, log, "record").flush(values);
  return folder.files.at("record.json");
}

/// A file system that has no locks, as some network homes have none.
int noLocks(int /*descriptor*/, int /*operation*/) {
  errno = ENOLCK;
  return -1;
}

TEST(SavedGame, WhereTheFolderCannotBeLockedTwoCopiesKeepEachOthersGames) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  saveTwice(game);
  // As on two computers that share the folder, where neither can keep the other out.
  DiskUserFolder here(game, noLocks);
  DiskUserFolder there(game, noLocks);
  EXPECT_THAT(here.unguarded(), HasSubstr("No locks available"));
  EXPECT_EQ(DiskUserFolder(scratch.path / "locked").unguarded(), "");
  test::FakeLog log;
  log.expectWarnings = true;
  Store mine(here, log, "record");
  Store theirs(there, log, "record");
  mine.load(anything);
  theirs.load(anything);
  mine.flush({{"gold", 3}});
  theirs.flush({{"gold", 9}});
  mine.flush({{"gold", 4}});
  EXPECT_EQ(contents(game / "record.other-1.json"), textOf({{"gold", 3}}));
  EXPECT_EQ(contents(game / "record.other-2.json"), textOf({{"gold", 9}}));
  EXPECT_EQ(contents(game / "record.json"), textOf({{"gold", 4}}));
  EXPECT_THAT(mine.takeNotices(),
              ElementsAre(HasSubstr("cannot tell whether another computer plays on its folder"),
                          HasSubstr("kept as record.other-2.json")));
}

/// Runs the body on a disk of this many bytes of its own, where one can be made; else skips.
void onASmallDisk(std::size_t bytes, const std::function<void(const fs::path&)>& body) {
  const test::ScratchFolder scratch;
  constexpr int kCannotMount = 77;
  test::ChildProcess child([&] {
    const std::string size = "size=" + std::to_string(bytes);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("small", scratch.path.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      ::_exit(kCannotMount);
    }
    body(scratch.path);
    if (testing::Test::HasFailure()) throw 0;
  });
  const int status = child.wait();
  if (status == kCannotMount) GTEST_SKIP() << "no small disk can be made here";
  EXPECT_EQ(status, 0);
}

/// A record of some 10 kB, of the same size for each amount of gold below 10.
Store::Values record(double gold) {
  Store::Values values{{"gold", gold}};
  for (int key = 0; key < 500; ++key) values["key" + std::to_string(key)] = 1234567.5;
  return values;
}

TEST(SavedGame, WhereTheDiskHasRoomForTheRecordAloneItIsSavedAllTheSame) {
  constexpr std::size_t kPage = 4096;
  const std::size_t pages = (textOf(record(1)).size() + kPage - 1) / kPage;
  // Room for the record, and for one more while it is replaced: not for the copy before as well.
  onASmallDisk(2 * pages * kPage, [&](const fs::path& disk) {
    DiskUserFolder folder(disk / "game");
    test::FakeLog log;
    log.expectWarnings = true;
    Store(folder, log, "record").flush(record(1));
    Store store(folder, log, "record");
    store.load(anything);
    for (const double gold : {2, 3, 4}) {
      store.flush(record(gold));
      EXPECT_EQ(store.failure(), "");
      EXPECT_EQ(contents(disk / "game/record.json"), textOf(record(gold)));
    }
    // A record that cannot be written at all fails, and leaves the one before it.
    Store::Values larger = record(5);
    for (int key = 0; key < 500; ++key) larger["more" + std::to_string(key)] = 1234567.5;
    store.flush(larger);
    EXPECT_THAT(store.failure(), HasSubstr("No space left on device"));
    EXPECT_EQ(contents(disk / "game/record.json"), textOf(record(4)));
  });
}

}  // namespace
}  // namespace isles::host
