/*
 * Plays the title and the comics through a simulated player and checks what it would see and hear.
 * Each test builds its own Player, acts by taps, presses or scene jumps, and lets frames pass with
 * run() or waitFor(). The outcome is then read from the images on screen, the sounds still playing
 * in the mixer, the pages opened in the browser and the record. Positions and timelines are
 * checked at exact frames, so the order and length of the runs matter.
 */
#include <gmock/gmock.h>

#include "shell/calls.h"
#include "support/player.h"

namespace isles::test {
namespace {

using shell::SceneId;
using testing::ElementsAre;

TEST(Title, TheLogoBouncesTwiceAndRests) {
  Player player;
  const engine::Image& logo = *player.image("menuTitle");
  int frame = 0;
  for (const auto& [at, y] :
       {std::pair{29, 116.5}, {42, 82.7}, {55, 111.3}, {68, 84.3}, {81, 107.14}, {200, 107.14}}) {
    // The table gives frames counted from the start, while run() takes a number of frames to add.
    // exchange() stores the new frame and returns the old one: 29 - 0, then 42 - 29 = 13. The
    // equal heights at 81 and 200 show the logo at rest.
    player.run(at - std::exchange(frame, at));
    EXPECT_NEAR(logo.y, y, 0.06) << "frame " << at;
  }
  EXPECT_EQ(player.host.mixer.heard("Music_menu"), 1);
}

TEST(Title, PlayContinuesOnlyAGamePastItsTutorial) {
  auto unfinished = shell::Record::newGame(0);
  unfinished.res[1] = 77;
  auto finished = afterTutorial();
  finished.res[1] = 77;
  const struct {
    std::optional<shell::Record> saved;
    SceneId next;
    // The 77 coins mark the saved game. They must be gone when an unfinished tutorial starts over,
    // and still be there when a finished one goes on.
    int gold;
  } cases[] = {
      {{}, SceneId::comics, 0}, {unfinished, SceneId::comics, 0}, {finished, SceneId::house, 77}};
  for (const auto& c : cases) {
    Player player({.record = c.saved});
    player.tap(shell::calls::kPlay);
    player.waitFor(c.next, 10);
    EXPECT_EQ(player.record().res[1], c.gold);
    EXPECT_EQ(player.host.mixer.heard("Music_menu"), 0);
  }
}

TEST(Title, ErasingNeedsConfirmingAndSurvivesARestart) {
  Player player({.record = afterTutorial()});
  player.tap(shell::calls::kClear);
  // While the question is open, the buttons behind it must not react: neither the game nor the
  // credits may open.
  player.tap(shell::calls::kPlay);
  player.tap(shell::calls::kList);
  EXPECT_FALSE(player.image("tabCredits"));
  player.tap(shell::calls::kNoPause);
  EXPECT_TRUE(player.record().game_ex);
  EXPECT_FALSE(player.image("tabRemove"));

  player.tap(shell::calls::kClear);
  player.tap(shell::calls::kYesPause);
  // Play leads to the comics after a restart only if the erasure was stored, not just made in
  // memory.
  player.restart();
  player.tap(shell::calls::kPlay);
  player.waitFor(SceneId::comics, 10);
}

TEST(Title, CreditsOpenLinksAndCloseOnATapBeside) {
  Player player({.screen = k4by3});
  player.tap(shell::calls::kList);
  player.tap(shell::calls::kVorlix);
  player.tap(shell::calls::kFacebook);
  // These two taps fall on the title's own buttons and must neither open a page nor close the
  // credits.
  player.tap(shell::calls::kPlay);
  player.tap(shell::calls::kSound1);
  EXPECT_THAT(player.host.browser.opened, ElementsAre("site", "social"));
  ASSERT_TRUE(player.image("tabCredits"));
  player.tap(engine::Point{20, 200});
  EXPECT_FALSE(player.image("tabCredits"));
}

TEST(Title, TheWebEditionHasLinksInsteadOfErase) {
  Player player({.web = true});
  EXPECT_FALSE(player.button(shell::calls::kClear));
  using namespace shell::calls;
  for (const shell::CallName link : {kGoogle, kAppStore, kZimpass}) player.tap(link);
  EXPECT_THAT(player.host.browser.opened, ElementsAre("store", "account"));
}

TEST(Buttons, LookPressedUntilTheFingerLiftsAndActWhereItLifts) {
  Player player;
  const shell::Any_button& credits = *player.button(shell::calls::kList);
  player.press(credits.zone().centre());
  EXPECT_EQ(credits.skin1.scaleX, 0.9);
  // The finger went down on one button and lifts on another: the second one acts, and the first
  // only returns to its full size.
  player.release(player.button(shell::calls::kClear)->zone().centre());
  EXPECT_EQ(credits.skin1.scaleX, 1);
  EXPECT_TRUE(player.image("tabRemove"));
  EXPECT_FALSE(player.image("tabCredits"));

  player.press(credits.zone().centre());
  player.main().deactivate();
  EXPECT_EQ(credits.skin1.scaleX, 1);
}

TEST(Comics, TheIntroKeepsItsTimeline) {
  Player player({.screen = k4by3});
  player.tap(shell::calls::kPlay);
  player.waitFor(SceneId::comics);
  const struct {
    int frame;
    const char* panel;
    double alpha;
  } moments[] = {{15, "picture_1", 0.5}, {106, "picture_2", 0}, {107, "picture_2", 2 / 30.0},
                 {196, "picture_2", 1},  {197, "picture_2", 0}, {197, "picture_3", 1},
                 {387, "picture_4", 0},  {388, "picture_4", 1}, {389, "picture_5", 1},
                 {500, "picture_11", 0}, {529, "picture_11", 1}};
  int frame = 0;
  for (const auto& moment : moments) {
    player.run(moment.frame - std::exchange(frame, moment.frame));
    const engine::Image* panel = player.image(moment.panel);
    // A panel that is not on the screen counts as alpha 0, so absent and invisible pass alike.
    EXPECT_EQ(panel ? panel->alpha : 0, moment.alpha) << moment.panel << " at " << frame;
  }
  EXPECT_NEAR(player.image("picture_5")->x, 310, 1);
  EXPECT_NEAR(player.image("picture_5")->y, 205, 1);
}

TEST(Comics, ATapSilencesEitherComicAndLeadsHome) {
  for (const auto& [type, sound] :
       {std::pair{shell::ComicsType::intro, "Comics"}, {shell::ComicsType::final, "epicWon"}}) {
    Player player({.record = afterTutorial()});
    // Has to be set before the jump, as it chooses which comic the scene plays.
    player.app().handover.typeComics = type;
    player.jumpTo(SceneId::comics);
    EXPECT_EQ(player.host.mixer.heard(sound), 1);
    player.tap(engine::Point{300, 200});
    EXPECT_EQ(player.host.mixer.heard(sound), 0);
    player.waitFor(SceneId::house, 10);
  }
}

}  // namespace
}  // namespace isles::test
