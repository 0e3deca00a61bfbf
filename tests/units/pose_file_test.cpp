/*
 * Checks how the text of a pose file becomes a table of poses for each animation, and how a faulty
 * text is reported. Both tests build a Figure straight from a string, so "f.pose" is just the name
 * that the messages repeat. The first follows keys into blended steps, and the second pairs broken
 * texts with the start of their message.
 */
#include <gmock/gmock.h>

#include "units/poses.h"

namespace isles::units {
namespace {

TEST(PoseFile, BlendsEachPartBetweenItsOwnKeys) {
  // The arm's keys stand out of order, and its key at step 5 replaces the one that "all" set
  // there.
  const Figure figure("f.pose", R"(
    parts arm head  # lowest first
    pose rest
      arm  0 0 0
      head 5 1 1
    anim win 6
      all  0: rest  5: rest
      arm  5: 720 1 0
      arm  3: 90 1 -3
    anim idle 3
      all  0: rest
      head 1: 9 2 2
  )");
  const PoseTable& win = figure.table(Ani::win);
  EXPECT_EQ(win.steps(), 6);
  // Step 1 is a third of the way from step 0 to the key at 3: 90 / 3 = 30 and -3 / 3 = -1. The
  // 0.35, not 0.333, fits offsets rounded to twentieths.
  EXPECT_EQ(win.at(1)[0], (Pose{30, 0.35, -1}));
  // Step 4 is halfway between the keys at 3 and 5: 90 + (720 - 90) / 2 = 405. The turn is not
  // shortened.
  EXPECT_EQ(win.at(4)[0], (Pose{405, 1, -1.5}));
  EXPECT_EQ(win.at(3)[1], (Pose{5, 1, 1}));
  // After its last key a part holds still.
  EXPECT_EQ(figure.table(Ani::idle).at(2)[1], (Pose{9, 2, 2}));
  // Asking again gives the same table, not a new one.
  EXPECT_EQ(&figure.table(Ani::win), &win);
  EXPECT_THROW(figure.table(Ani::run), engine::AssetError);
}

TEST(PoseFile, AFaultIsNamedWithItsFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"anim run 2", "f.pose:1: \"parts\" must come first"},
      {"parts a a", "f.pose:1: \"a\" is listed twice"},
      {"parts a\n", "f.pose:1: there is no animation"},
      {"parts a\nanim dance 2", "f.pose:2: no figure has"},
      {"parts a\nanim run 0", "f.pose:2: the step count"},
      {"parts a\nanim run 2\nb 0: 0 0 0", "f.pose:3: there is no part \"b\""},
      {"parts a\nanim run 2\na 2: 0 0 0", "f.pose:3: the animation has no such step"},
      {"parts a\nanim run 2\na 0: 0 0", "f.pose:3: the line ends too soon"},
      {"parts a\nanim run 2\na 0: 0 nan 0", "f.pose:3: expected a number"},
      {"parts a\nanim run 2\na 0: 0 \x1b[2J 0", "f.pose:3: expected a number, not \"\\x1b[2J\""},
      {"parts a\nanim run 2\na 0: rest", "f.pose:3: there is no pose \"rest\""},
      {"parts a\nanim run 2\na 0: 0 0 0 0: 1 1 1", "f.pose:3: the step has two keys"},
      {"parts a b\n\nanim run 2\na 0: 0 0 0\nb 1: 0 0 0", "f.pose:3: \"b\" has no key at step 0"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([source = text] { Figure("f.pose", source); },
                testing::ThrowsMessage<engine::AssetError>(testing::StartsWith(message)));
  }
}

}  // namespace
}  // namespace isles::units
