#include <gtest/gtest.h>

#include "crew/boat_tutorial.h"
#include "shell/tuto_step.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::SceneId;

/// Comes home from the battle that has just opened, without fighting it.
void skipBattle(Player& player, bool won) {
  shell::Record& record = player.record();
  record.slot_viking = {};
  record.army = 0;
  record.horn = true;
  if (won) capture(record, player.app().handover.location);
  player.app().handover.fromGame = true;
  player.jumpTo(SceneId::house);
}

/// Where the hand on the screen points, if there is one.
std::optional<engine::Point> fingertip(Player& player) {
  if (const auto hints = player.visible<shell::Tutorial>(); !hints.empty()) {
    EXPECT_EQ(hints.size(), 1);
    return hints.back()->fingertip();
  }
  const auto lessons = player.visible<crew::BoatTutorial>();
  return lessons.empty() ? std::nullopt : lessons.back()->fingertip();
}

/// Taps what no home step asks for, and expects the chain to stay where it is.
void strayTaps(Player& player) {
  const std::optional<engine::Point> wanted = fingertip(player);
  if (!wanted || house(player).management()) return;
  const shell::Record before = player.record();
  const realm::SidePanel& side = house(player).sidePanel();
  for (const shell::Any_button* button : side.arr_buttons) {
    const bool inTheWay = button->contains(*wanted) ||
                          house(player).infoPanel().battle.contains(button->zone().centre());
    if (!inTheWay) player.tap(button->zone().centre());
  }
  if (house(player).region()) tapPort(player, 6);
  EXPECT_EQ(player.record(), before) << "at step " << before.tuto3;
  EXPECT_EQ(fingertip(player), wanted);
}

void followTheHand(Player& player, std::array<bool, 2> wins) {
  for (int taps = 0; taps < 200; ++taps) {
    player.run(30);
    if (player.app().sceneId() == SceneId::game) {
      skipBattle(player, wins.at(player.app().handover.location - 1));
      continue;
    }
    if (player.app().sceneId() == SceneId::house) strayTaps(player);
    const std::optional<engine::Point> tip = fingertip(player);
    if (!tip && player.record().tuto3 == shell::tuto::kOver) return;
    if (tip) player.tap(*tip);
  }
  FAIL() << "stuck at step " << player.record().tuto3;
}

TEST(HomeTutorial, EndsWhateverBecomesOfItsTwoBattles) {
  for (int game = 0; game < 8; ++game) {
    const std::array wins{(game & 1) != 0, (game & 2) != 0};
    const bool web = (game & 4) != 0;
    SCOPED_TRACE("game " + std::to_string(game));
    Player player({.record = shell::Record::newGame(FakeClock().wallTime()),
                   .screen = web ? k20by9 : k4by3,
                   .web = web});
    player.jumpTo(SceneId::house);
    ASSERT_NO_FATAL_FAILURE(followTheHand(player, wins));

    const shell::Record stored = player.storedRecord();
    EXPECT_EQ(stored.tutoAllEnded, 2);
    EXPECT_EQ(stored.tutoEnd, 100);
    if (wins[0] || wins[1]) {
      const shell::IsleRecord improved{.captured = true, .lev = 2, .sort = shell::Resource::food};
      EXPECT_EQ(stored.isle(wins[0] ? 1 : 2), improved);
    }
    tapPort(player, 3);
    player.tap("battle");
    EXPECT_EQ(player.app().sceneId(), SceneId::boat);
  }
}

TEST(HomeTutorial, IsNotThrownByATapBeforeTheRegionHasReopened) {
  for (const auto& [step, button] : {std::pair{shell::tuto::kFirstVoyage, "upgV"},
                                     std::pair{shell::tuto::kOpenManagement, "management"}}) {
    Player player({.record = shell::Record::newGame(FakeClock().wallTime()), .web = true});
    player.record().tuto3 = step;
    player.app().handover.fromBoat = true;
    player.jumpTo(SceneId::house);
    ASSERT_FALSE(house(player).region());
    player.tap(button);
    player.run(10);
    EXPECT_TRUE(house(player).region()) << button;
    EXPECT_TRUE(fingertip(player)) << button;
  }
}

}  // namespace

}  // namespace isles::test
