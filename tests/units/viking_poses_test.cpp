// What the battle takes for granted in the six vikings' pose files.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "pose_fixture.h"

namespace isles::units {
namespace {

using enum Ani;

// The types are numbered from 1, so the files read are viking1.pose to viking6.pose.
constexpr int kTypes = 6;

class VikingPoses : public PoseFixture {
 protected:
  VikingPoses() : PoseFixture("viking") {}
};

// The battle waits for animations to end, so their lengths set its pace.
TEST_F(VikingPoses, AnimationsHaveTheirLengths) {
  // The columns follow the types. Types 2 and 5 have a shot and a back of one step each, and a far
  // longer attack than the others.
  const std::pair<Ani, std::array<int, kTypes>> lengths[] = {
      {run, {18, 18, 20, 21, 20, 20}},       {jump, {5, 6, 5, 7, 4, 4}},
      {fall, {8, 10, 7, 8, 6, 8}},           {down, {12, 12, 10, 11, 10, 10}},
      {Ani::wait, {10, 5, 5, 6, 7, 7}},      {to_run, {5, 6, 8, 6, 6, 6}},
      {prebattle, {24, 29, 29, 27, 30, 29}}, {idle, {29, 40, 30, 30, 30, 30}},
      {attack, {8, 38, 7, 6, 33, 6}},        {shot, {5, 1, 6, 5, 1, 5}},
      {back, {8, 1, 10, 7, 1, 6}},           {special, {13, 43, 35, 56, 37, 36}},
      {damage, {10, 10, 10, 10, 10, 10}},    {stun, {49, 48, 48, 46, 51, 46}},
      {dead, {41, 42, 43, 40, 33, 36}},      {win, {34, 39, 40, 39, 44, 29}},
      {kick, {22, 26, 26, 26, 26, 30}},
  };
  for (const auto& [ani, steps] : lengths) {
    for (int type = 1; type <= kTypes; ++type) {
      EXPECT_EQ(figure(type).table(ani).steps(), steps[type - 1]) << nameOf(ani) << type;
    }
  }
}

TEST_F(VikingPoses, EachAnimationStartsWhereTheOneBeforeItEnds) {
  // These pairs hold for all six types: where shot and back are one still pose, that pose must
  // match the end of the attack and the start of idle. Idle into idle checks that the loop closes.
  const std::pair<Ani, Ani> seams[] = {
      {jump, fall}, {fall, down}, {down, run},  {Ani::wait, to_run}, {to_run, run}, {attack, shot},
      {shot, back}, {back, idle}, {idle, idle}, {stun, idle},        {kick, run}};
  for (int type = 1; type <= kTypes; ++type) {
    for (const auto& [from, to] : seams) {
      // A part that differs by whole turns doesn't count as jumping, since the fixture compares
      // angles modulo 360.
      std::vector<std::string> parts = jumps(type, from, to);
      // The two-axe fighter holds his far axe a little differently when he runs and stands.
      if (from != to && (to == run || to == idle)) std::erase(parts, "weapon2");
      // Comparing with an empty list, rather than only testing for emptiness, makes a failure
      // print the names of the parts that jump.
      EXPECT_EQ(parts, std::vector<std::string>{}) << type << nameOf(from) << "/" << nameOf(to);
    }
  }
}

TEST_F(VikingPoses, TheKickIsUnderWayWhenTheAwardOpens) {
  for (int type = 1; type <= kTypes; ++type) {
    // Type 5 kicks with the other foot.
    const char* foot = type == 5 ? "foot2" : "foot1";
    // The foot must still be moving forward from step 9 to step 10, and be well out in front by
    // step 12.
    EXPECT_GT(pose(type, kick, foot, 10).tx, pose(type, kick, foot, 9).tx) << type;
    EXPECT_GT(pose(type, kick, foot, 12).tx, 9) << type;
  }
}

TEST_F(VikingPoses, AStunIsRejoinedInMidFall) {
  for (int type = 1; type <= kTypes; ++type) {
    // The body's angle must still be falling from step 25 to 26, and be past -80 by step 30. A
    // stun picked up between them then shows the fall going on, not a body already at rest.
    EXPECT_LT(pose(type, stun, "body", 26).angle, pose(type, stun, "body", 25).angle) << type;
    EXPECT_LT(pose(type, stun, "body", 30).angle, -80) << type;
  }
}

TEST_F(VikingPoses, TheArmIsInPlaceWhenTheBattleActs) {
  // Type 2 holds its weapon in one and the same pose at step 13 of the attack and three times in
  // special, 14 steps apart, at 5, 19 and 33. A change to that pose has to be made in all four
  // places.
  const struct {
    int type;
    Ani ani;
    const char* part;
    int shownStep;
    Pose expected;
  } moments[] = {
      {2, attack, "weapon", 13, {-10.1, 4.3, -18.05}},
      {2, special, "weapon", 5, {-10.1, 4.3, -18.05}},
      {2, special, "weapon", 19, {-10.1, 4.3, -18.05}},
      {2, special, "weapon", 33, {-10.1, 4.3, -18.05}},
      {2, dead, "weapon", 17, {-268.4, 1.85, -16.7}},
      {3, special, "hand2", 14, {-10.4, 34.85, -24.1}},
      {4, special, "hand2", 11, {-209.3, -1.35, -15.35}},
      {4, special, "hand1", 40, {-51.25, -2.45, -5.05}},
      {5, attack, "arrow", 14, {-180.3, 5.15, -3.7}},
      {5, special, "arrow", 34, {-200.8, -13.7, -107.15}},
      {6, special, "hand2", 17, {-80.2, 16.95, -4.4}},
  };
  for (const auto& [type, ani, part, step, expected] : moments) {
    SCOPED_TRACE(testing::Message() << nameOf(ani) << type << " step " << step);
    const Pose actual = pose(type, ani, part, step);
    // Angles are not wrapped here: 91.6 would look the same as -268.4 but fails, because the blend
    // from the neighbouring keys would turn the other way.
    EXPECT_NEAR(actual.angle, expected.angle, 0.35);
    EXPECT_NEAR(actual.tx, expected.tx, 0.15);
    EXPECT_NEAR(actual.ty, expected.ty, 0.15);
  }
}

// A held weapon turns and moves with its hand. Straight lines between far-apart poses of the two
// can let it slip out of the fist between them.
TEST_F(VikingPoses, TheWeaponStaysInTheHand) {
  const struct {
    int type;
    Ani ani;
    // Both ends are included. For type 1 this covers all 24 steps of prebattle, and for type 2 the
    // attack up to step 11, shortly before the moment at step 13 checked above.
    int first, last;
    double turn;          // the weapon's angle less the hand's
    double gripX, gripY;  // the weapon's centre in the hand's frame
    // Type 1 may drift by up to 2 from the grip, type 2 by no more than 0.3.
    double angleSlack, offsetSlack;
  } grips[] = {
      {1, prebattle, 0, 23, -26.9, 15.1, 0.4, 0.3, 2.0},
      {2, attack, 0, 11, -12.2, 3.25, -7.6, 0.12, 0.3},
  };
  for (const auto& g : grips) {
    for (int step = g.first; step <= g.last; ++step) {
      SCOPED_TRACE(testing::Message() << nameOf(g.ani) << g.type << " step " << step);
      const Pose hand = pose(g.type, g.ani, "hand1", step);
      const Pose weapon = pose(g.type, g.ani, "weapon", step);
      const double a = hand.angle * std::numbers::pi / 180;
      // The grip is turned by the hand's angle and added to the hand's place. For a grip of 3.25,
      // -7.6 a hand at 0 degrees expects the weapon 3.25 across and -7.6 down from it, and a hand
      // at 90 degrees expects it 7.6 across and 3.25 down.
      const double x = hand.tx + g.gripX * std::cos(a) - g.gripY * std::sin(a);
      const double y = hand.ty + g.gripX * std::sin(a) + g.gripY * std::cos(a);
      // Whole turns between hand and weapon don't matter here, so the difference is brought to
      // within 180 degrees of zero first.
      EXPECT_NEAR(std::remainder(weapon.angle - hand.angle - g.turn, 360), 0, g.angleSlack);
      EXPECT_LE(std::hypot(weapon.tx - x, weapon.ty - y), g.offsetSlack);
    }
  }
}

}  // namespace
}  // namespace isles::units
