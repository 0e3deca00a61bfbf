/*
 * Holds the host's option parsing, frame pacing and random numbers to exact results. The times
 * given to the pacing are made up rather than read from a clock, so nothing here waits or depends
 * on the machine's speed.
 */
#include <gtest/gtest.h>

#include "host/fixed_step.h"
#include "host/options.h"
#include "host/seeded_random.h"

namespace isles::host {
namespace {

using namespace std::chrono_literals;
using Arguments = std::vector<const char*>;

TEST(Options, AreReadOrRefused) {
  EXPECT_EQ(parseOptions(Arguments{"--size", "800x600"}).size, (engine::Size{800, 600}));
  EXPECT_TRUE(parseOptions(Arguments{"--fullscreen"}).fullscreen);
  // The last size is also too large for a 32-bit int.
  for (const char* size : {"", "800", "x600", "800x", "800x600x1", "-800x600", "0x0", "800.5x600",
                           "9000x600", "99999999999x600"}) {
    EXPECT_THROW(parseOptions(Arguments{"--size", size}), UsageError) << size;
  }
  EXPECT_THROW(parseOptions(Arguments{"--size"}), UsageError);
  // Each of the two options passes alone above, but not together.
  EXPECT_THROW(parseOptions(Arguments{"--size", "800x600", "--fullscreen"}), UsageError);
}

TEST(FixedStep, GivesSixtyFramesASecondAtAnyDisplayRate) {
  for (const int hertz : {24, 30, 50, 60, 75, 144, 240}) {
    const FixedStep::Time start;
    FixedStep pace(start);
    // Takes what is due at the start itself, so that the count covers only the 100 seconds after
    // it.
    pace.take(start);
    int frames = 0;
    for (int tick = 1; tick <= 100 * hertz; ++tick) {
      // Multiplies before it divides, so that rounding can't add up: at 144 Hz a tick is 6944444.4
      // ns, yet the last one still lands on 100 s exactly.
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

}  // namespace
}  // namespace isles::host
