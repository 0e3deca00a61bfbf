// What the boss fights take for granted in the six bosses' pose files.

#include <gmock/gmock.h>

#include "pose_fixture.h"

namespace isles::units {
namespace {

using enum Ani;
using testing::IsEmpty;

// Bosses count from 1, in the order of the columns below. kNaga, the last, also serves as their
// number.
enum { kTotem = 1, kTroll, kGiant, kCommander, kReaper, kNaga };

class BossPoses : public PoseFixture {
 protected:
  BossPoses() : PoseFixture("boss") {}
};

// A fight waits for animations to end, so their lengths set its pace.
TEST_F(BossPoses, AnimationsHaveTheirLengths) {
  // One column for each boss, read at boss - 1: the reaper is 5, so its shot is the fifth figure,
  // 42. A figure left out at the end of a row would silently be 0.
  const std::pair<Ani, std::array<int, kNaga>> lengths[] = {
      {idle, {1, 60, 40, 60, 70, 53}},
      {run, {31, 42, 40, 51, 88, 52}},
      {shot, {34, 53, 65, 54, 42, 49}},
      {dead, {31, 90, 128, 61, 29, 42}},
  };
  for (const auto& [ani, steps] : lengths) {
    for (int boss = kTotem; boss <= kNaga; ++boss) {
      EXPECT_EQ(figure(boss).table(ani).steps(), steps[boss - 1]) << nameOf(ani) << boss;
    }
  }
}

TEST_F(BossPoses, EachAnimationStartsWhereTheOneBeforeItEnds) {
  // The totem is held to one chain, from idle through run and shot to dead.
  for (const auto& [from, to] : {std::pair{idle, run}, {run, shot}, {shot, dead}}) {
    EXPECT_THAT(jumps(kTotem, from, to), IsEmpty()) << nameOf(from);
  }
  // The others may go from idle, run or shot to any animation, also to the same one again, which
  // covers looping. Nothing follows dead, so it is just an end.
  for (int boss = kTroll; boss <= kNaga; ++boss) {
    for (const Ani from : {idle, run, shot}) {
      for (const Ani to : {idle, run, shot, dead}) {
        EXPECT_THAT(jumps(boss, from, to), IsEmpty()) << boss << nameOf(from) << '>' << nameOf(to);
      }
    }
  }
}

TEST_F(BossPoses, BlowsArriveOnTheStepsThatTheFightActsOn) {
  struct Blow {
    int boss;
    Ani ani;
    const char* part;
    int step;
    Pose arrival;
  };
  const Blow blows[] = {
      {kTroll, shot, "weapon", 18, {-89.66, -7.15, 6.65}},
      {kTroll, shot, "weapon2", 29, {-95.59, -60.95, 8.6}},
      {kGiant, shot, "weapon", 34, {-83.84, -42.5, -4.85}},
      {kCommander, run, "weapon", 20, {-87.45, -21.45, -14.45}},
      {kCommander, shot, "body", 16, {-3, -167.5, -3.35}},
      {kReaper, run, "weapon", 49, {-156.66, -257.5, -1}},
      {kReaper, shot, "hand1", 27, {106.5, 26, -79.5}},
      {kNaga, run, "weapon", 23, {-40.68, -58.95, -41.55}},
      {kNaga, shot, "foot1", 31, {0, 32.45, -8.5}},
  };
  for (const auto& [boss, ani, part, step, arrival] : blows) {
    SCOPED_TRACE(testing::Message() << boss << ' ' << nameOf(ani) << ' ' << part);
    // The part must be in place on this step and not yet on the one before, so a blow that lands
    // early and waits fails as well as a late one.
    EXPECT_EQ(pose(boss, ani, part, step), arrival);
    EXPECT_NE(pose(boss, ani, part, step - 1), arrival);
  }
}

// A key with a wrapped angle would whip its part back the other way.
TEST_F(BossPoses, WhatIsThrownKeepsSpinningOneWay) {
  struct Spin {
    int boss;
    Ani ani;
    const char* part;
    // Both ends are included: 0 to 30 covers the 31 steps of the totem's run and gives 30 turns to
    // check.
    int first;
    int last;
    int direction;
  };
  const Spin spins[] = {
      {kTotem, run, "weapon", 0, 30, 1},      {kTotem, shot, "hand1", 0, 33, 1},
      {kTotem, dead, "head", 0, 30, 1},       {kTroll, dead, "body2", 13, 37, 1},
      {kCommander, dead, "weapon", 0, 60, 1}, {kReaper, run, "weapon", 40, 71, -1},
      {kNaga, dead, "weapon", 0, 41, 1},
  };
  for (const auto& [boss, ani, part, first, last, direction] : spins) {
    for (int step = first; step < last; ++step) {
      // The difference is deliberately not brought back into a single turn: a key that went from
      // 170 to -170 would give -340 and fail for direction 1.
      const double turn = pose(boss, ani, part, step + 1).angle - pose(boss, ani, part, step).angle;
      // Multiplying by the direction lets one check serve both ways of turning. A part that stands
      // still for a step fails too.
      EXPECT_GT(turn * direction, 0) << boss << ' ' << nameOf(ani) << ' ' << step;
    }
  }
}

}  // namespace
}  // namespace isles::units
