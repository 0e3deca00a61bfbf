// The store on a real disk, with hostile files in its way.
// Labels: saving

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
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

void saveTwice(const fs::path& game, DiskUserFolder::Calls calls = {}) {
  DiskUserFolder folder(game, calls);
  saveTwice(folder);
}

/// Loads the record, and then saves this much gold.
double loadAndSave(const fs::path& game, double gold, int warnings,
                   DiskUserFolder::Calls calls = {}) {
  DiskUserFolder folder(game, calls);
  test::FakeLog log;
  log.expectWarnings = warnings > 0;
  Store store(folder, log, "record");
  const double loaded = store.load(anything).at("gold");
  store.flush({{"gold", gold}});
  EXPECT_EQ(log.warnings.size(), warnings);
  return loaded;
}

/// The text that the store writes for these values.
std::string textOf(const Store::Values& values) {
  test::MemoryFolder folder;
  test::FakeLog log;
  Store(folder, log, "record").flush(values);
  return folder.files.at("record.json");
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
  DiskUserFolder here(game, {.lock = noLocks});
  DiskUserFolder there(game, {.lock = noLocks});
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

TEST(SavedGame, ALaterBuildsRecordOfAnySizeThatIsReadIsWrittenSoThatItIsReadAgain) {
  const test::ScratchFolder scratch;
  fs::create_directory(scratch.path / "game");
  // A list of 300,000 small numbers, compact as a later build stored it, and thrice as long
  // indented.
  std::string list;
  for (int number = 0; number < 300'000; ++number) list += number > 0 ? ",1" : "1";
  std::ofstream(scratch.path / "game/record.json") << R"({"gold":1,"list":[)" << list << "]}";
  for (const double gold : {2, 3}) {
    DiskUserFolder folder(scratch.path / "game");
    test::FakeLog log;
    Store store(folder, log, "record");
    EXPECT_EQ(store.load(anything).at("gold"), gold - 1);
    store.flush({{"gold", gold}});
    EXPECT_EQ(store.failure(), "");
  }
  const auto stored = nlohmann::json::parse(contents(scratch.path / "game/record.json"));
  EXPECT_EQ(stored.at("list").size(), 300'000);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path / "game"), {}), 3);
}

/// What a file system gives that can neither rename without replacing nor make a link, as FAT and
/// exFAT through FUSE, and several network file systems, do.
int renamesReplace(const char* /*from*/, const char* /*to*/) {
  errno = EINVAL;
  return -1;
}
int noLinks(const char* /*from*/, const char* /*to*/) {
  errno = EPERM;
  return -1;
}
constexpr DiskUserFolder::Calls kNeitherRenamesThatCannotReplaceNorLinks{
    .renameNoReplace = renamesReplace, .link = noLinks};

/// A damaged record at the start, a backup put back in play and a folder in place of the record
/// keep every game, each in a folder of its own in `where`, and the record is saved all the same.
void keepsEveryGame(const fs::path& where, DiskUserFolder::Calls calls) {
  const std::string damage = "{\"gold\": 2";
  {
    // The first name for a damaged file is taken by a file of the player's.
    const fs::path game = where / "damaged";
    saveTwice(game, calls);
    std::ofstream(game / "record.damaged-1.json") << "mine";
    // Made anew, as FAT through FUSE truncates no file that is opened to be written over.
    fs::remove(game / "record.json");
    std::ofstream(game / "record.json") << damage;
    EXPECT_EQ(loadAndSave(game, 3, 1, calls), 1);
    EXPECT_EQ(contents(game / "record.damaged-1.json"), "mine");
    EXPECT_EQ(contents(game / "record.damaged-2.json"), damage);
    EXPECT_EQ(loadAndSave(game, 4, 0, calls), 3);
  }
  for (const bool folderInTheWay : {false, true}) {
    const fs::path game = where / (folderInTheWay ? "folder" : "backup");
    saveTwice(game, calls);
    {
      DiskUserFolder folder(game, calls);
      test::FakeLog log;
      log.expectWarnings = true;
      Store store(folder, log, "record");
      store.load(anything);
      store.flush({{"gold", 3}});
      fs::remove(game / "record.json");
      if (folderInTheWay) {
        fs::create_directory(game / "record.json");
      } else {
        std::ofstream(game / "record.json") << textOf({{"gold", 9}});
      }
      store.takeNotices();
      for (const double gold : {4, 5}) {
        store.flush({{"gold", gold}});
        EXPECT_EQ(store.failure(), "") << folderInTheWay;
      }
      if (!folderInTheWay) {
        EXPECT_THAT(store.takeNotices(), ElementsAre(HasSubstr("kept as record.other-1.json")));
      }
    }
    if (folderInTheWay) {
      EXPECT_TRUE(fs::is_directory(game / "record.damaged-1.json"));
    } else {
      EXPECT_EQ(contents(game / "record.other-1.json"), textOf({{"gold", 9}}));
    }
    EXPECT_EQ(loadAndSave(game, 6, 0, calls), 5) << folderInTheWay;
  }
}

TEST(SavedGame, KeepsEveryGameWhereNothingCanBeRenamedWithoutReplacingNorLinked) {
  const test::ScratchFolder scratch;
  keepsEveryGame(scratch.path, kNeitherRenamesThatCannotReplaceNorLinks);
  // And a file is set aside under a free name only.
  DiskUserFolder folder(scratch.path / "names", kNeitherRenamesThatCannotReplaceNorLinks);
  folder.write("one", "1");
  folder.write("two", "2");
  fs::create_directory(scratch.path / "names/folder");
  EXPECT_FALSE(folder.renameToNew("one", "two"));
  EXPECT_FALSE(folder.renameToNew("one", "folder"));
  EXPECT_TRUE(folder.renameToNew("folder", "moved"));
  EXPECT_TRUE(folder.renameToNew("one", "three"));
  EXPECT_FALSE(folder.writeNew("three", "new"));
  EXPECT_TRUE(folder.writeNew("four", "4"));
  EXPECT_EQ(folder.read("two"), "2");
  EXPECT_EQ(folder.read("three"), "1");
  EXPECT_EQ(folder.read("one"), std::nullopt);
  EXPECT_EQ(folder.read("four"), "4");
  EXPECT_TRUE(fs::is_directory(scratch.path / "names/moved"));
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path / "names"), {}), 5);
  EXPECT_THAT([&] { folder.renameToNew("absent", "five"); },
              testing::ThrowsMessage<std::runtime_error>(HasSubstr("No such file")));
}

/// A file system made on a file of its own and mounted through FUSE, for as long as it lives,
/// where this machine lets it be.
class FuseMount {
 public:
  /// The scripts are run by sh in `scratch`, which is theirs.
  FuseMount(const fs::path& scratch, const std::string& mount, std::string unmount)
      : scratch_(scratch), unmount_(std::move(unmount)) {
    if (run("{ " + mount + "; } >log 2>&1") != 0) {
      whyNot = "it cannot be mounted here: " + contents(scratch / "log");
    }
  }
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;
  ~FuseMount() { run(unmount_ + " >/dev/null 2>&1"); }

  fs::path path() const { return scratch_ / "mounted"; }
  /// Empty once it is mounted.
  std::string whyNot;

 private:
  int run(const std::string& script) const {
    const std::string command = "cd '" + scratch_.string() +
                                "' && PATH=$PATH:/usr/sbin:/sbin && mkdir -p mounted && { " +
                                script + "; }";
    return std::system(command.c_str());
  }

  fs::path scratch_;
  std::string unmount_;
};

TEST(SavedGame, KeepsEveryGameOnFatAndExfat) {
  struct Kind {
    const char* what;
    const char* mount;
    const char* unmount;
  };
  // Neither can rename without replacing nor link, as FUSE gives them: the kernel's own drivers,
  // where there are any, may.
  const Kind kinds[] = {
      {"FAT", "truncate -s 32M disk && mkfs.vfat disk && fusefat -o rw+ disk mounted",
       "fusermount -u mounted || umount mounted"},
      {"exFAT",
       "truncate -s 32M disk && mkfs.exfat disk && losetup --find --show disk >loop && "
       "mount.exfat-fuse \"$(cat loop)\" mounted",
       "{ fusermount -u mounted || umount mounted; }; [ ! -s loop ] || losetup -d \"$(cat loop)\""},
  };
  std::string skipped;
  for (const auto& [what, mount, unmount] : kinds) {
    const test::ScratchFolder scratch;
    const FuseMount disk(scratch.path, mount, unmount);
    if (!disk.whyNot.empty()) {
      skipped += std::string(what) + ": " + disk.whyNot + "\n";
      continue;
    }
    SCOPED_TRACE(what);
    keepsEveryGame(disk.path(), {});
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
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

TEST(SavedGame, ItsFileSystemCanBeMadeReadOnlyWhileItPlaysAndWritableAgain) {
  onASmallDisk(1 << 20, [&](const fs::path& disk) {
    DiskUserFolder folder(disk / "game");
    test::FakeLog log;
    log.expectWarnings = true;
    Store store(folder, log, "record");
    store.flush({{"gold", 1}});
    // Nothing that the game holds open keeps the system from it.
    ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    store.flush({{"gold", 2}});
    EXPECT_THAT(store.failure(), HasSubstr("Read-only file system"));
    ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    store.flush({{"gold", 3}});
    EXPECT_EQ(store.failure(), "");
    EXPECT_EQ(contents(disk / "game/record.json"), textOf({{"gold", 3}}));
  });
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
