// A new game, played only by tapping where the fingers point.

#include <filesystem>

#include <gmock/gmock.h>

#include "journeys/chieftain.h"
#include "support/hints.h"

namespace isles::test {
namespace {

/// How each hint begins, in the order of a game whose battles are both won.
const std::vector<std::string> kLessons{
    "Tap to view the map",
    "Tap the port",
    "tap the capture",
    "Gather your team",
    "It costs 10 food",
    "Tap to use the Viking",
    "Tap to use your second",
    "Tap to use the boat",
    "Tap to collect",
    "Tap to use your boat",
    "Tap to choose your ability",
    "Increase the maximum",
    "Tap to go back",
    "Let’s capture another",
    "tap the capture",
    "fist icon",
    "Let’s improve",
    "Tap to view the Viking",
    "Tap to choose a Viking",
    "Tap to choose health",
    "Tap to upgrade",
    "Tap to choose power",
    "Tap to upgrade",
    "Tap to go back",
    "Add Vikings",
    "tap to go",
    "Tap to manage",
    "You can change",
    "Improve the island",
    "This timer",
    "Tap to go back",
};

/// A crew that falls in its first fight never hears of the boat, and only an island can be managed.
auto lessonsOf(const TutorialRun& run) {
  std::vector<std::string> lessons = kLessons;
  if (run.loseFirst) std::erase(lessons, "Tap to use the boat");
  if (run.loseFirst && run.loseSecond) {
    for (const char* lesson : {"You can change", "Improve the island", "This timer"}) {
      std::erase(lessons, lesson);
    }
  }
  std::vector<testing::Matcher<std::string>> beginnings;
  beginnings.reserve(lessons.size());
  for (const std::string& lesson : lessons) beginnings.push_back(testing::StartsWith(lesson));
  return testing::ElementsAreArray(beginnings);
}

bool boardIsOnStage(Player& player) {
  const engine::Size stage = player.main().stageSize();
  const engine::Rect board = player.image("hint_ground")->stageBounds();
  return board.x > 0 && board.y > 0 && board.right() < stage.width && board.bottom() < stage.height;
}

/// The screen, the web edition, and whether the first and the second battle are lost.
using Case = std::tuple<engine::Size, bool, bool, bool>;

class Hints : public testing::TestWithParam<Case> {};

TEST_P(Hints, LeadThroughTheTutorialAndOnToAThirdIsland) {
  const auto [screen, web, loseFirst, loseSecond] = GetParam();
  Player player({.screen = screen, .web = web, .interstitials = Advert::watched});
  std::vector<std::string> read;
  const TutorialRun run{loseFirst, loseSecond, [&](const Pointing& hint) {
                          if (read.empty() || read.back() != hint.text) read.push_back(hint.text);
                          EXPECT_TRUE(boardIsOnStage(player)) << hint.text;
                        }};

  followHints(player, run);
  EXPECT_THAT(read, lessonsOf(run));
  EXPECT_EQ(player.host.interstitials.shown, 0);
  const shell::Record stored = player.storedRecord();
  EXPECT_EQ(stored.tutoAllEnded, 2);
  EXPECT_EQ(stored.isle(1).captured, !loseFirst);
  EXPECT_EQ(stored.isle(2).captured, !loseSecond);

  Chieftain(player).conquer(3);
  EXPECT_TRUE(player.storedRecord().isle(3).captured);
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  const auto [screen, web, loseFirst, loseSecond] = info.param;
  return std::to_string(screen.width) + "x" + std::to_string(screen.height) +
         (web ? "Web" : "Mobile") + (loseFirst ? "Lost" : "Won") + (loseSecond ? "Lost" : "Won");
}

/// What a hint may point at: the controls, and what the two hints that ask for no tap explain.
std::vector<Control> pointable(Player& player, const std::string& hint) {
  std::vector<Control> things = controlsInView(player);
  const engine::Image* fist = player.image("fistIcon");
  if (fist && hint.starts_with("fist icon")) things.push_back({"fist", fist->stageBounds()});
  for (const engine::TextField* text : player.visible<engine::TextField>()) {
    const std::string& words = text->text();
    const bool timer = words.size() == 5 && words[2] == ':';  // "04:07"
    if (timer && hint.starts_with("This timer")) things.push_back({"timer", text->stageBounds()});
  }
  return things;
}

double distance(engine::Point point, const engine::Rect& area) {
  const double dx = std::max({area.x - point.x, 0.0, point.x - area.right()});
  const double dy = std::max({area.y - point.y, 0.0, point.y - area.bottom()});
  return std::hypot(dx, dy);
}

/// Empty if the fingertip lies well inside the innermost thing under it, and nearer to that
/// thing's middle than to anything else; otherwise what is wrong.
std::string aimOf(engine::Point tip, const std::vector<Control>& things) {
  constexpr double kSlip = 12;  ///< A fingertip's error.
  const Control* target = nullptr;
  for (const Control& thing : things) {
    const double size = thing.area.width * thing.area.height;
    if (thing.area.contains(tip) && (!target || size < target->area.width * target->area.height))
      target = &thing;
  }
  if (!target) return "points at nothing";
  const engine::Rect& area = target->area;
  const double depth =
      std::min({tip.x - area.x, area.right() - tip.x, tip.y - area.y, area.bottom() - tip.y});
  if (depth < std::min(kSlip, std::min(area.width, area.height) / 4)) {
    return "lies at the edge of " + target->name;
  }
  const engine::Point middle = area.centre();
  const double offMiddle = std::hypot(tip.x - middle.x, tip.y - middle.y);
  for (const Control& other : things) {
    // A thing may lie on another, as the fist lies on its card.
    if (&other == target || other.area.united(area) == other.area) continue;
    if (distance(tip, other.area) <= offMiddle) {
      return "lies between " + target->name + " and " + other.name;
    }
  }
  return {};
}

TEST(Hands, PointEachInsideWhatItsHintExplainsAndClearOfTheRest) {
  for (const engine::Size screen : {k4by3, k16by9, k20by9}) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
    Player player({.screen = screen});
    followHints(player, {.onHint = [&](const Pointing& hint) {
                  EXPECT_EQ(aimOf(hint.fingertip, pointable(player, hint.text)), "") << hint.text;
                }});
  }
}

INSTANTIATE_TEST_SUITE_P(Everywhere, Hints,
                         testing::Combine(testing::Values(k4by3, k16by9, k20by9), testing::Bool(),
                                          testing::Bool(), testing::Bool()),
                         nameOf);

TEST(Hints, TheHomesPlanHasTheFirstBattlesSoundsBesideItsPictures) {
  // So a slow line plays the battle that the home starts, from its first hit, with its music.
  Player player({.web = true});
  std::vector<std::string> plan;  ///< By the files' names, as the home plans them.
  std::vector<std::string> played;
  bool battled = false;
  bool over = false;
  const TutorialRun run{.onHint = [&](const Pointing&) {
    const shell::SceneId scene = player.app().sceneId();
    if (scene == shell::SceneId::house && plan.empty()) {
      for (const std::string& path : player.host.files.ranked) {
        plan.push_back(std::filesystem::path(path).stem());
      }
      player.host.mixer.played.clear();
    }
    if (scene == shell::SceneId::game && !battled) {
      battled = true;
      player.host.mixer.played.clear();
    }
    if (scene != shell::SceneId::game && battled && !over) {
      over = true;
      played = player.host.mixer.played;
    }
  }};
  followHints(player, run);
  ASSERT_FALSE(played.empty());
  const auto rank = [&](const std::string& name) {
    return std::ranges::find(plan, name) - plan.begin();
  };
  ASSERT_LT(rank("atlas_bg2_1"), std::ssize(plan));
  for (const std::string& sound : played) {
    SCOPED_TRACE(sound);
    // Every effect that it played, and its music, before the home's music and the other regions.
    if (sound.starts_with("Music_")) continue;
    EXPECT_LT(rank(sound), rank("Music_house"));
    EXPECT_LT(rank(sound), rank("atlas_region2"));
  }
  EXPECT_LT(rank("Music_battle"), rank("Music_house"));
  EXPECT_LT(rank("Music_battle"), rank("atlas_region2"));
}

}  // namespace
}  // namespace isles::test
