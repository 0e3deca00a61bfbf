#include <gtest/gtest.h>

#include "host/fixed_step.h"
#include "host/folders.h"
#include "host/options.h"
#include "host/seeded_random.h"
#include "scratch_folder.h"

namespace isles::host {
namespace {

using namespace std::chrono_literals;
using Arguments = std::vector<const char*>;

TEST(Options, AreReadOrRefused) {
  EXPECT_EQ(parseOptions(Arguments{"--size", "800x600"}).size, (engine::Size{800, 600}));
  EXPECT_TRUE(parseOptions(Arguments{"--fullscreen"}).fullscreen);
  for (const char* size : {"", "800", "x600", "800x", "800x600x1", "-800x600", "0x0", "800.5x600",
                           "9000x600", "99999999999x600"}) {
    EXPECT_THROW(parseOptions(Arguments{"--size", size}), UsageError) << size;
  }
  EXPECT_THROW(parseOptions(Arguments{"--size"}), UsageError);
  EXPECT_THROW(parseOptions(Arguments{"--size", "800x600", "--fullscreen"}), UsageError);
}

TEST(FixedStep, GivesSixtyFramesASecondAtAnyDisplayRate) {
  for (const int hertz : {24, 30, 50, 60, 75, 144, 240}) {
    const FixedStep::Time start;
    FixedStep pace(start);
    pace.take(start);
    int frames = 0;
    for (int tick = 1; tick <= 100 * hertz; ++tick) {
      frames += pace.take(start + std::chrono::nanoseconds(1s) * tick / hertz);
    }
    EXPECT_EQ(frames, 6000) << hertz << " Hz";
  }
}

TEST(FixedStep, ForgetsAStallAndWakesExactlyWhenAFrameIsDue) {
  const FixedStep::Time start;
  FixedStep pace(start);
  EXPECT_EQ(pace.take(start + 1h), FixedStep::kMaxCatchUp);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(pace.take(pace.next() - 1ns), 0);
    EXPECT_EQ(pace.take(pace.next()), 1);
  }
}

TEST(SeededRandom, IsTheSameEverywhere) {
  // The C++ standard gives this generator's 10000th number from this seed.
  SeededRandom random(5489);
  for (int skipped = 1; skipped < 10000; ++skipped) random.next();
  EXPECT_NEAR(random.next(), 9981545732273789042.0 / 0x1p64, 1e-15);
}

TEST(DiskUserFolder, IsMadeByTheFirstWriteAndReplacesFilesWhole) {
  const test::ScratchFolder scratch;
  DiskUserFolder folder(scratch.path / "share/game");
  EXPECT_EQ(folder.read("record"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path));

  folder.write("record", "old");
  folder.write("next", std::string(200'000, 'x'));
  EXPECT_EQ(folder.read("next")->size(), 200'000);
  folder.write("next", "new");
  folder.rename("next", "record");
  EXPECT_EQ(folder.read("record"), "new");
  EXPECT_EQ(folder.read("next"), std::nullopt);
}

TEST(DiskUserFolder, ReportsFailures) {
  const test::ScratchFolder scratch;
  DiskUserFolder folder(scratch.path);
  std::filesystem::create_symlink("/dev/full", scratch.path / "full");
  std::filesystem::create_directory(scratch.path / "unreadable");
  EXPECT_THROW(folder.write("full", "text"), std::runtime_error);
  EXPECT_THROW(folder.read("unreadable"), std::runtime_error);
  EXPECT_THROW(folder.rename("absent", "record"), std::runtime_error);
}

}  // namespace
}  // namespace isles::host
