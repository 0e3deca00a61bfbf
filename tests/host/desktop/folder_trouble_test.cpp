// The player's folder while something keeps the game from saving there, and once it stops.

#include <climits>
#include <csignal>
#include <fstream>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "host/child_process.h"
#include "host/desktop/second_copy.h"
#include "host/desktop/user_folder.h"
#include "host/scratch_folder.h"

namespace isles::host {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::Signpost;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Replaces all permissions: the folder can still be listed and entered, but nothing in it can be
// made, renamed or removed.
void readOnly(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
}

// One way to keep the game from its folder. The trouble is made before the folder object exists
// and mended while that object lives; `why` is the system's reason that the failed write has to
// pass on.
struct Trouble {
  const char* what;
  const char* why;
  std::function<void(const fs::path& game)> make;
  std::function<void(const fs::path& game)> mend;
};

TEST(DiskUserFolder, AFolderThatCouldNotBeMadeOrWrittenIsAtTheFirstWriteThatCan) {
  const Trouble troubles[] = {
      {"a folder on the way that cannot be written", "Permission denied",
       [](const fs::path& game) {
         fs::create_directory(game.parent_path());
         readOnly(game.parent_path());
       },
       [](const fs::path& game) { fs::permissions(game.parent_path(), fs::perms::owner_all); }},
      {"a folder that can be neither listed nor written", "Permission denied",
       [](const fs::path& game) {
         // Enter permission alone lets a file be reached by its name, but not listed or made.
         fs::create_directories(game);
         fs::permissions(game, fs::perms::owner_exec);
       },
       [](const fs::path& game) { fs::permissions(game, fs::perms::owner_all); }},
      {"a file in place of the folder", "Not a directory",
       [](const fs::path& game) {
         fs::create_directory(game.parent_path());
         std::ofstream(game) << "mine";
       },
       [](const fs::path& game) { fs::rename(game, game.parent_path() / "moved"); }},
      {"a file in place of a folder on the way", "Not a directory",
       [](const fs::path& game) { std::ofstream(game.parent_path()) << "mine"; },
       [](const fs::path& game) { fs::remove(game.parent_path()); }},
  };
  for (const auto& [what, why, make, mend] : troubles) {
    const test::ScratchFolder scratch;
    // Neither share nor game exists yet, so each case makes just as much of the way as its trouble
    // needs.
    const fs::path game = scratch.path / "share/game";
    // Root passes permission checks, so the body runs as nobody where the tests run as root. The
    // trouble is made inside it, so that what it makes belongs to the same user and can be mended
    // by them.
    test::asOrdinaryUser(scratch.path, [&] {
      make(game);
      DiskUserFolder folder(game);
      // Twice, as a failed write must leave the object able to try again and to give the same
      // reason.
      for (int write = 0; write < 2; ++write) {
        EXPECT_THAT([&] { folder.write("record", "played"); },
                    ThrowsMessage<std::runtime_error>(HasSubstr(why)))
            << what;
      }
      mend(game);
      folder.write("record", "played");
      EXPECT_EQ(folder.read("record"), "played") << what;
      // The guard against a second copy has to come with the late write too, since it could not be
      // set up when the object was made.
      EXPECT_TRUE(refusesASecondCopy(game)) << what;
    });
    // Under root the body ran in a forked process, so what is read here can have come from the
    // disk alone.
    EXPECT_EQ(DiskUserFolder(game).read("record"), "played") << what;
  }
}

TEST(DiskUserFolder, AFolderThatGoesWhileItIsPlayedIsMadeAgainAtTheNextWrite) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  DiskUserFolder folder(game);
  folder.write("record", "old");
  fs::remove_all(game);
  // A file under the folder's name makes the next write fail, which shows that the object notices
  // the loss and still recovers afterwards.
  std::ofstream(game) << "in the way";
  EXPECT_THAT([&] { folder.write("record", "new"); },
              ThrowsMessage<std::runtime_error>(HasSubstr("Not a directory")));
  fs::remove(game);
  folder.write("record", "new");
  EXPECT_EQ(folder.read("record"), "new");
  EXPECT_TRUE(refusesASecondCopy(game));
}

TEST(DiskUserFolder, ASecondCopyThatTakesTheFolderFirstKeepsItUntilItEnds) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "share/game";
  fs::create_directory(game.parent_path());
  // Keeps the first copy from making the folder, and so from taking it, when its object is built.
  // The way is opened only after that, which lets the second copy be the first to take it.
  readOnly(game.parent_path());
  test::asOrdinaryUser(scratch.path, [&] {
    DiskUserFolder first(game);
    fs::permissions(game.parent_path(), fs::perms::owner_all);
    // Both pipes are made before the fork, so that the two processes share them.
    const Signpost holding;
    const Signpost gate;
    ChildProcess second([&] {
      DiskUserFolder folder(game);
      // Said once the folder is taken; the second copy then keeps it until the gate opens.
      holding.say('y');
      gate.hear();
      folder.write("record", "second");
    });
    ASSERT_EQ(holding.hear(), 'y');
    for (int write = 0; write < 2; ++write) {
      EXPECT_THAT([&] { first.write("record", "first"); },
                  ThrowsMessage<SecondCopy>(HasSubstr("another copy")));
      // Renaming is refused like writing, since it too would change the other copy's files.
      EXPECT_THAT([&] { first.renameToNew("record", "aside"); },
                  ThrowsMessage<SecondCopy>(HasSubstr("another copy")));
    }
    gate.say('g');
    // The first copy may write only after the second has ended, so the wait comes before the
    // write.
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(first.read("record"), "second");
    first.write("record", "first");
    EXPECT_EQ(first.read("record"), "first");
  });
}

TEST(DiskUserFolder, AWriteThatFailsHalfWayNamesTheFileAndLeavesNoTemporary) {
  const test::ScratchFolder scratch;
  // The size limit and the ignored signal hold for a whole process, so they are set in a child and
  // do not reach the other tests.
  ChildProcess writer([&] {
    DiskUserFolder folder(scratch.path);
    folder.write("record", "old");
    // Files of no more than a few bytes, as on a disk that fills up while it is written.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond 8 bytes fails with an error instead of killing the
    // process. Of the 100 bytes, the first 8 still fit, so the failure comes half way.
    const rlimit small{8, 8};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) throw 0;
    EXPECT_THAT(
        [&] { folder.write("record", std::string(100, 'x')); },
        ThrowsMessage<std::runtime_error>(testing::AllOf(
            HasSubstr("cannot write " + (scratch.path / "record").string() + ": File too large"),
            testing::Not(HasSubstr(".tmp")))));
    // A failed expectation in the child is unknown to the parent; the throw turns it into exit
    // status 1.
    if (testing::Test::HasFailure()) throw 0;
  });
  EXPECT_EQ(writer.wait(), 0);
  // The record and one file that the folder keeps for itself; a temporary left behind would be a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()), 2);
  EXPECT_EQ(DiskUserFolder(scratch.path).read("record"), "old");
}

/// A path of this many bytes, in folders of sane names.
fs::path ofLength(fs::path path, std::size_t length) {
  constexpr std::size_t kLongName = 200;
  while (path.string().size() < length) {
    const std::size_t room = length - path.string().size() - 1;  // After the slash.
    std::size_t name = std::min(room, kLongName);
    // For example, from 100 bytes to 302 the room is 201. A name of 200 would end at 301, with one
    // byte left for a slash and none for a name; 199 ends at 300, and a last name of one letter
    // fits.
    if (room - name == 1) --name;  // Leaving room for no name but a slash.
    path /= std::string(name, 'd');
  }
  return path;
}

/// The system takes a path shorter than PATH_MAX, and names no longer than NAME_MAX. Where a record
/// could not be, there is none, however long the way.
TEST(DiskUserFolder, ReadsNothingWhereNoFileCanBeAndSaysWhyWhereNoneCanBeWritten) {
  const test::ScratchFolder scratch;
  // It has 12 bytes with its slash. Where PATH_MAX is 4096, a folder of 4083 bytes puts the record
  // at 4095, the longest path taken. Writing needs 11 bytes more for the temporary, so 4072 is the
  // longest folder that can be written in.
  const std::string record = "/record.json";
  // Of the folder, and whether the record can be there, and written; a temporary is longer.
  const std::tuple<fs::path, bool, bool> cases[] = {
      {ofLength(scratch.path, PATH_MAX - 1 - record.size() - 11), true, true},
      {ofLength(scratch.path, PATH_MAX - 1 - record.size() - 10), true, false},
      {ofLength(scratch.path, PATH_MAX - 1 - record.size()), true, false},
      {ofLength(scratch.path, PATH_MAX - record.size()), false, false},
      {ofLength(scratch.path, PATH_MAX - 1), false, false},
      {ofLength(scratch.path, PATH_MAX), false, false},
      {scratch.path / std::string(NAME_MAX - 1, 'n'), true, true},
      {scratch.path / std::string(NAME_MAX, 'n'), true, true},
      {scratch.path / std::string(NAME_MAX + 1, 'n'), false, false},
  };
  for (const auto& [game, canBe, canBeWritten] : cases) {
    const std::string length = "a folder of " + std::to_string(game.string().size()) + " bytes";
    DiskUserFolder folder(game);
    EXPECT_EQ(folder.read("record.json"), std::nullopt) << length;
    if (canBe) {
      // Nothing in the test makes the folder, so this relies on the object having made it by now.
      std::ofstream(game / "record.json") << "kept";
      EXPECT_EQ(folder.read("record.json"), "kept") << length;
    }
    if (canBeWritten) {
      folder.write("record.json", "new");
      EXPECT_EQ(folder.read("record.json"), "new") << length;
    } else {
      EXPECT_THAT([&] { folder.write("record.json", "new"); },
                  ThrowsMessage<std::runtime_error>(testing::AllOf(
                      HasSubstr("File name too long"), testing::Not(HasSubstr(".tmp")))))
          << length;
    }
  }

  // And of the file's own name.
  DiskUserFolder folder(scratch.path / "game");
  for (const std::size_t length : {NAME_MAX - 1, NAME_MAX, NAME_MAX + 1}) {
    const std::string name(length, 'f');
    EXPECT_EQ(folder.read(name), std::nullopt) << length;
    // One byte beyond NAME_MAX the stream fails to open without throwing, so no file is made and
    // the read has to find none.
    std::ofstream(scratch.path / "game" / name) << "kept";
    EXPECT_EQ(folder.read(name),
              length <= std::size_t{NAME_MAX} ? std::optional("kept") : std::nullopt);
  }
}

}  // namespace
}  // namespace isles::host
