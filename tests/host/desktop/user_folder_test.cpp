// Labels: saving

#include "host/desktop/user_folder.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "host/child_process.h"
#include "host/desktop/second_copy.h"
#include "host/scratch_folder.h"

namespace isles::host {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::Signpost;

TEST(DiskUserFolder, IsMadeForTheGameAndGoesIfNothingIsWritten) {
  const test::ScratchFolder scratch;
  // Neither `share` nor `game` exists yet, so opening has to make both, and closing without a
  // write has to take both away again.
  const fs::path game = scratch.path / "share/game";
  {
    const DiskUserFolder folder(game);
    EXPECT_EQ(folder.read("record"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(game));
  }
  EXPECT_TRUE(fs::is_empty(scratch.path));

  {
    DiskUserFolder folder(game);
    folder.write("record", "old");
    // A long text and then a short one under the same name: the later read would show any tail of
    // the first left behind.
    folder.write("next", std::string(200'000, 'x'));
    EXPECT_EQ(folder.read("next")->size(), 200'000);
    folder.write("next", "new");
    EXPECT_TRUE(folder.renameToNew("next", "record.kept"));
    // A taken name is answered with false, not an exception, and both files stay as they were,
    // which the next reads check.
    EXPECT_FALSE(folder.renameToNew("record", "record.kept"));
    EXPECT_EQ(folder.read("record"), "old");
    EXPECT_EQ(folder.read("record.kept"), "new");
    EXPECT_EQ(folder.read("next"), std::nullopt);
    EXPECT_FALSE(folder.writeNew("record.kept", "newer"));
    // A folder takes a name just as a file does: writeNew gives false for it, whereas write
    // throws.
    fs::create_directory(game / "folder");
    EXPECT_FALSE(folder.writeNew("folder", "newer"));
    EXPECT_TRUE(folder.writeNew("next", "newer"));
    EXPECT_EQ(folder.read("record.kept"), "new");
    EXPECT_EQ(folder.read("next"), "newer");
    // The others are `record`, `record.kept`, `next` and `folder`, so a temporary file left by a
    // write would make six.
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 5);  // And the lock.
    fs::remove(game / "folder");
  }
  EXPECT_EQ(DiskUserFolder(game).read("record"), "old");
}

TEST(DiskUserFolder, ReportsFailures) {
  const test::ScratchFolder scratch;
  DiskUserFolder folder(scratch.path);
  fs::create_directory(scratch.path / "folder");
  EXPECT_THROW(folder.write("folder", "text"), std::runtime_error);
  EXPECT_THROW(folder.renameToNew("absent", "record"), std::runtime_error);
  // This has to come before the permissions change, since removing an entry needs write permission
  // on the folder that holds it.
  fs::remove(scratch.path / "folder");
  fs::permissions(scratch.path, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(scratch.path.c_str(), W_OK) != 0) {  // Root may write anywhere.
    EXPECT_THROW(folder.write("record", "text"), std::runtime_error);
  }
  fs::permissions(scratch.path, fs::perms::owner_all);
}

TEST(DiskUserFolder, IsHeldByOneCopyOfTheGameAtATime) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  {
    DiskUserFolder first(game);
    first.write("record", "mine");
    // The second is refused within one process too; a lock owned by the process, as fcntl's are,
    // would let it in.
    EXPECT_THROW(DiskUserFolder second(game), SecondCopy);
    // SecondCopy leaves the lambda uncaught, and wait() then gives 1; a body that returns gives 0,
    // which refusesASecondCopy relies on.
    ChildProcess other([&] { const DiskUserFolder second(game); });
    EXPECT_EQ(other.wait(), 1);
    EXPECT_EQ(first.read("record"), "mine");
  }

  // A copy that dies holding it locks no one out.
  const Signpost holding;
  // The child speaks only once it holds the folder, and then never returns, so no destructor gives
  // the folder up: only the end of the process does.
  ChildProcess crashed([&] {
    const DiskUserFolder folder(game);
    holding.say('y');
    ::pause();
  });
  ASSERT_EQ(holding.hear(), 'y');
  EXPECT_THROW(DiskUserFolder second(game), SecondCopy);
  crashed.kill();
  // What the child held is let go only as its process ends; without this wait the next line could
  // still find the folder taken.
  crashed.wait();
  EXPECT_EQ(DiskUserFolder(game).read("record"), "mine");

  // A copy of an earlier build holds only the file `lock`.
  ChildProcess earlier([&] {
    const int lock = ::open((game / "lock").c_str(), O_RDWR | O_CREAT, 0666);
    // LOCK_NB makes a lock that is already held fail at once instead of blocking the child before
    // it can speak.
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) throw 0;
    holding.say('y');
    ::pause();
  });
  ASSERT_EQ(holding.hear(), 'y');
  EXPECT_THROW(DiskUserFolder second(game), SecondCopy);
}

TEST(DiskUserFolder, NothingAtTheLockKeepsOutTheOneCopyThatPlaysNorLetsInASecond) {
  const std::pair<const char*, std::function<void(const fs::path&)>> obstacles[] = {
      {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
      {"a link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "record", at); }},
      {"a link to nothing", [](const fs::path& at) { fs::create_symlink(at.string() + "-", at); }},
      {"a file that cannot be read",
       [](const fs::path& at) {
         std::ofstream(at).put('x');
         fs::permissions(at, fs::perms::none);
       }},
  };
  for (const auto& [what, make] : obstacles) {
    const test::ScratchFolder scratch;
    const fs::path game = scratch.path / "game";
    fs::create_directory(game);
    // Made before the obstacle, so that "a link" leads to a real file whose contents the lock must
    // not disturb.
    std::ofstream(game / "record") << "old";
    make(game / "lock");
    // Root passes permission checks, so as root the file without permissions would be no obstacle.
    test::asOrdinaryUser(scratch.path, [&] {
      DiskUserFolder folder(game);
      // Asked while `folder` is still alive, since a second copy would rightly get in after it is
      // gone.
      EXPECT_TRUE(refusesASecondCopy(game)) << what;
      folder.write("record", "new");
      EXPECT_EQ(folder.read("record"), "new") << what;
    });
  }
}

TEST(DiskUserFolder, AFolderThatCannotBeWrittenOrMadeIsPlayedOnAndSaysWhyAtEachWrite) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "share/game";
  fs::create_directories(game);
  std::ofstream(game / "record") << "old";
  std::ofstream(scratch.path / "file") << "not a folder";
  // The link names itself, so resolving any path through it never ends and the system gives up
  // with an error.
  fs::create_directory_symlink("loop", scratch.path / "loop");
  fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(game.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  test::asOrdinaryUser(scratch.path, [&] {
    const std::pair<fs::path, const char*> folders[] = {
        {game, "Permission denied"},
        {game.parent_path() / "none", "Permission denied"},
        {scratch.path / "file", "Not a directory"},
        {scratch.path / "file/game", "Not a directory"},
        {scratch.path / "loop/game", "Too many levels of symbolic links"}};
    for (const auto& [folder, why] : folders) {
      DiskUserFolder held(folder);
      // Only `game` has a record. A path through a plain file or a looping link reads as absent
      // and does not throw.
      EXPECT_EQ(held.read("record"), folder == game ? std::optional("old") : std::nullopt);
      EXPECT_THAT([&] { held.write("record", "new"); },
                  testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(why)))
          << folder;
      // Where none can be made, no second copy could harm it either.
      EXPECT_EQ(refusesASecondCopy(folder), folder == game) << folder;
    }
  });
}

TEST(DiskUserFolder, OfTwoCopiesStartedTogetherOneGetsIt) {
  for (int round = 0; round < 20; ++round) {
    const test::ScratchFolder scratch;
    const Signpost answers;
    const Signpost gate;
    const auto copy = [&] {
      // Declared outside the try block so that the winner still holds the folder while it waits at
      // the gate. If it let go sooner, the slower copy could get in as well and both would say
      // 'y'.
      std::optional<DiskUserFolder> folder;
      try {
        folder.emplace(scratch.path / "game");
        answers.say('y');
      } catch (const std::runtime_error&) {
        answers.say('n');
      }
      gate.hear();
    };
    ChildProcess first(copy);
    ChildProcess second(copy);
    // The answers come in either order, so they are sorted: "yy" would mean that both got in, "nn"
    // that neither did.
    std::string heard{answers.hear(), answers.hear()};
    std::ranges::sort(heard);
    EXPECT_EQ(heard, "ny") << "round " << round;
    // One for each child, as each hears a single character.
    gate.say('g');
    gate.say('g');
  }
}

TEST(DiskUserFolder, AWriterKilledAtAnyMomentLeavesAWholeFileAndNoLitter) {
  const test::ScratchFolder scratch;
  const fs::path game = scratch.path / "game";
  // Successive texts differ in letter and nearly always grow by one: 27 gives 100,027 times 'b',
  // 130 gives 100,030 times 'a'. A mix of two writes therefore shows.
  const auto text = [](int number) {
    return std::string(100'000 + number % 100, static_cast<char>('a' + number % 26));
  };
  // A cut text fails by its size and a mixed one by its letters. The size is tested first, so
  // text[0] is not reached for an empty file.
  const auto whole = [](const std::string& text) {
    return text.size() >= 100'000 && text.find_first_not_of(text[0]) == std::string::npos;
  };
  // The fixed seed repeats the same delays in each run, though where in a write the kill lands
  // still varies.
  std::mt19937 random(1);
  for (int round = 0; round < 30; ++round) {
    ChildProcess writer([&] {
      DiskUserFolder folder(game);
      for (int number = 0;; ++number) folder.write("record", text(number));
    });
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
    writer.kill();
    writer.wait();

    const DiskUserFolder folder(game);
    // In the first round the writer may die before its first write is done, so a missing record is
    // no failure.
    if (const auto contents = folder.read("record")) {
      EXPECT_TRUE(whole(*contents)) << "round " << round << ": " << contents->size() << " bytes";
    }
    // Counted with the folder open again, so leftovers that opening clears away do not count as
    // litter.
    const auto entries = std::distance(fs::directory_iterator(game), fs::directory_iterator());
    EXPECT_LE(entries, 2) << "round " << round;  // The record and the lock.
  }
}

TEST(DiskUserFolder, ReadsNothingButAPlainFileOfASaneSize) {
  const test::ScratchFolder scratch;
  DiskUserFolder folder(scratch.path);
  const auto at = [&](const char* name) { return scratch.path / name; };
  // Opening a pipe to read normally blocks until a writer comes, so read has to refuse it without
  // hanging.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  // This device never reaches an end, so reading until one would not stop.
  fs::create_symlink("/dev/zero", at("zeros"));
  fs::create_directory(at("folder"));
  // A link to nothing throws, unlike a name that is simply absent, which reads as nullopt.
  fs::create_symlink(at("absent"), at("nowhere"));
  std::ofstream(at("sparse")).put('{');
  // The file claims 2^40 bytes while holding almost none on disk, so its size has to be refused
  // before memory is set aside for it.
  fs::resize_file(at("sparse"), std::uintmax_t{1} << 40);
  // That is 2,097,154 bytes, over the limit, while the 200,000 read in the first test are within
  // it.
  std::ofstream(at("large")) << std::string(2 << 20, ' ') << "{}";
  for (const char* name : {"large", "sparse", "pipe", "zeros", "folder", "nowhere"}) {
    EXPECT_THROW(folder.read(name), std::runtime_error) << name;
  }

  std::ofstream(at("plain")) << "text";
  // Links are followed: what counts is the file at the end, not that the name is a link.
  fs::create_symlink(at("plain"), at("link"));
  EXPECT_EQ(folder.read("link"), "text");
}

}  // namespace
}  // namespace isles::host
