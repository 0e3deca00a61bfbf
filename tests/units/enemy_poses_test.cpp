// What the battle takes for granted in the ten enemy pose sets.

#include <gmock/gmock.h>

#include "pose_fixture.h"

namespace isles::units {
namespace {

using enum Ani;

// The sets are numbered from 1, so with the family name "enemy" they read enemy1.pose to
// enemy10.pose.
constexpr int kSets = 10;

class EnemyPoses : public PoseFixture {
 protected:
  EnemyPoses() : PoseFixture("enemy") {}
};

// The battle waits for animations to end, so their lengths set its pace.
TEST_F(EnemyPoses, AnimationsHaveTheirLengths) {
  // The columns follow the set numbers, with set 1 first. A length of 1 is a single still pose. In
  // the shot row it also decides which seams the next test looks at.
  const std::pair<Ani, std::array<int, kSets>> lengths[] = {
      {idle, {45, 45, 30, 40, 40, 40, 40, 40, 44, 40}},
      {Ani::sleep, {2, 2, 2, 2, 1, 2, 1, 1, 1, 1}},
      {awake, {29, 30, 22, 31, 1, 15, 1, 1, 1, 1}},
      {run, {24, 24, 22, 20, 1, 30, 1, 40, 1, 1}},
      {attack, {7, 5, 26, 21, 34, 25, 8, 8, 5, 7}},
      {shot, {16, 10, 1, 1, 1, 1, 27, 16, 15, 9}},
      {back, {12, 7, 1, 1, 1, 1, 17, 7, 14, 9}},
      {damage, {11, 11, 9, 10, 9, 8, 7, 8, 10, 10}},
      {stun, {56, 56, 57, 59, 1, 57, 1, 1, 1, 1}},
      {dead, {44, 44, 32, 35, 29, 35, 31, 21, 17, 37}},
  };
  for (const auto& [ani, steps] : lengths) {
    for (int set = 1; set <= kSets; ++set) {
      EXPECT_EQ(figure(set).table(ani).steps(), steps[set - 1]) << nameOf(ani) << set;
    }
  }
}

TEST_F(EnemyPoses, EachAnimationStartsWhereTheOneBeforeItEnds) {
  for (int set = 1; set <= kSets; ++set) {
    // A pair of the same animation checks that its loop closes: the last step must lead into step
    // 0 without a jump.
    std::vector<std::pair<Ani, Ani>> seams{{idle, idle},   {run, run},     {Ani::sleep, awake},
                                           {awake, idle},  {idle, attack}, {damage, idle},
                                           {idle, damage}, {stun, idle},   {idle, dead}};
    // Sets 3 to 6 have a one-step shot. Their attack must lead straight back to idle, while the
    // others go through shot and back first.
    if (figure(set).table(shot).steps() > 1) {
      seams.insert(seams.end(), {{attack, shot}, {shot, back}, {back, idle}});
    } else {
      seams.emplace_back(attack, idle);
    }
    for (const auto& [from, to] : seams) {
      std::vector<std::string> parts = jumps(set, from, to);
      // The first three sets shift their grip or a foot as they start and stop standing idle.
      if (set <= 3 && (from == idle) != (to == idle)) {
        // Only seams with idle at exactly one end get this allowance, so idle into idle stays
        // strict. Erasing a part that didn't jump changes nothing.
        for (const char* part : {"weapon", set == 3 ? "arrow" : "foot1"}) std::erase(parts, part);
      }
      EXPECT_THAT(parts, testing::IsEmpty()) << set << nameOf(from) << '>' << nameOf(to);
    }
  }
}

TEST_F(EnemyPoses, TheWeaponIsInPlaceWhenTheBattleActs) {
  const struct {
    int set;
    Ani ani;
    const char* part;
    // Steps count from 0, as in the table.
    int shownStep;
    Pose expected;
  } moments[] = {
      {3, attack, "arrow", 10, {0.17, -7.75, -6.55}},
      {4, attack, "weapon", 10, {-98.88, -25.95, 10.7}},
      {5, attack, "cannon", 13, {0, -16.3, -8.75}},
      {6, attack, "weapon", 7, {3.2, -23.45, -8.55}},
      {7, shot, "weapon", 2, {-42.6, -52.15, -58.9}},
      {8, shot, "weapon", 2, {12, -25.75, -24.6}},
      {9, shot, "weapon", 2, {-110.6, -19.1, 18.9}},
      {10, shot, "weapon", 2, {-70.2, -8.35, 22.5}},
  };
  for (const auto& [set, ani, part, step, expected] : moments) {
    SCOPED_TRACE(set);
    const Pose actual = pose(set, ani, part, step);
    // The angles are compared as they stand, so a pose that is a full turn off fails even though
    // it would look the same.
    EXPECT_NEAR(actual.angle, expected.angle, 0.35);
    EXPECT_LT(std::hypot(actual.tx - expected.tx, actual.ty - expected.ty), 0.2);
  }
  // 893 degrees is two full turns and 173 more. Wrapped to 173, the blend between keys would lose
  // those turns.
  EXPECT_NEAR(pose(6, dead, "weapon", 34).angle, 893, 0.35) << "spins must not be wrapped";
}

}  // namespace
}  // namespace isles::units
