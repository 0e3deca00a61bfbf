// The store on a real disk, with hostile files in its way.
// Labels: saving

#include <fstream>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>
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

  EXPECT_EQ(loadAndSave(game, 2, 0), 1);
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
      store.flush({{"gold", 2}});
      EXPECT_THAT(store.failure(), HasSubstr("another copy of the game is playing"));
    }
    gate.say('g');
    EXPECT_EQ(second.wait(), 0);
    store.flush({{"gold", 3}});
    EXPECT_EQ(store.failure(), "");
    EXPECT_THAT(log.warnings, testing::Contains(HasSubstr("not there when the game started")));
    EXPECT_THAT(log.warnings, testing::Contains("record.json is set aside now: it is kept as "
                                                "record.damaged-1.json"));
  });
  EXPECT_EQ(contents(game / "record.damaged-1.json"), "{\n \"gold\": 2\n}\n");
  EXPECT_EQ(loadAndSave(game, 4, 0), 3);
}

}  // namespace
}  // namespace isles::host
