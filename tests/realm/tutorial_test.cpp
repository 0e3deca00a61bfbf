/*
 * Plays the home tutorial as a player would, tapping wherever the hand on the screen points, and
 * checks that the chain ends the same way whichever of its two battles are won. One loop runs
 * frames, replaces a battle with its result, tries taps that must change nothing and then follows
 * the hand. These steps share the live record and the app's handover, which the home reads when it
 * opens. The last test goes the other way: it loads records that call the tutorial over while
 * their step keys lag behind, and walks through the screens to see that no hint comes back.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "battle/calls.h"
#include "crew/boat_tutorial.h"
#include "crew/calls.h"
#include "realm/calls.h"
#include "shell/tuto_step.h"
#include "support/departure.h"
#include "support/home.h"
#include "units/viking.h"

namespace isles::test {
namespace {

using shell::SceneId;

/// Comes home from the battle that has just opened, without fighting it.
void skipBattle(Player& player, bool won) {
  // This is a reference to the live record, so the changes must be made before the jump at the
  // end, which opens the home on them.
  shell::Record& record = player.record();
  record.slot_viking = {};
  record.army = 0;
  record.horn = true;
  // A lost battle leaves the island as it was. The location is that of the battle just opened, as
  // the handover still holds it.
  if (won) capture(record, player.app().handover.location);
  player.app().handover.fromGame = true;
  player.jumpTo(SceneId::house);
}

/// Where the hand on the screen points, if there is one.
std::optional<engine::Point> fingertip(Player& player) {
  // The home's hints and the boat's lessons are separate types, so both are looked for. The home's
  // come first, and more than one at a time is a failure. With neither on the screen the result is
  // empty.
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
  // Without a hand there is no place to compare afterwards, and the management screen is left out
  // of these taps.
  if (!wanted || house(player).management()) return;
  const shell::Record before = player.record();
  const realm::SidePanel& side = house(player).sidePanel();
  for (const shell::Any_button* button : side.arr_buttons) {
    // A button that lies under the hand would carry the chain on, and one whose centre lies on the
    // info panel's battle button would have its tap land there. Both are left alone, as those taps
    // could rightly change something.
    const bool inTheWay = button->contains(*wanted) ||
                          house(player).infoPanel().battle.contains(button->zone().centre());
    if (!inTheWay) player.tap(button->zone().centre());
  }
  if (house(player).region()) tapPort(player, 6);
  // The whole record is compared, not just the step, so a stray tap that spends or saves anything
  // shows up too.
  EXPECT_EQ(player.record(), before) << "at step " << before.tuto3;
  EXPECT_EQ(fingertip(player), wanted);
}

// Battles are looked up by location, so location 2 takes wins[1], and at() throws for a location
// other than 1 or 2. The 200 rounds bound a chain that has stopped moving.
void followTheHand(Player& player, std::array<bool, 2> wins) {
  for (int taps = 0; taps < 200; ++taps) {
    player.run(30);
    if (player.app().sceneId() == SceneId::game) {
      skipBattle(player, wins.at(player.app().handover.location - 1));
      continue;
    }
    if (player.app().sceneId() == SceneId::house) strayTaps(player);
    // Asked for after the stray taps. No hand and a finished step ends the walk, while no hand at
    // an earlier step just means 30 more frames of waiting.
    const std::optional<engine::Point> tip = fingertip(player);
    if (!tip && player.record().tuto3 == shell::tuto::kOver) return;
    if (tip) player.tap(*tip);
  }
  FAIL() << "stuck at step " << player.record().tuto3;
}

TEST(HomeTutorial, EndsWhateverBecomesOfItsTwoBattles) {
  // The bits of the counter pick the case: 1 wins the first battle, 2 wins the second, 4 is the
  // web edition on a wide screen. Game 5 is thus the first won and the second lost, on the web.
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
    // The improvement goes to the first island if that was won and otherwise to the second. With
    // both battles lost there is none to check.
    if (wins[0] || wins[1]) {
      const shell::IsleRecord improved{.captured = true, .lev = 2, .sort = shell::Resource::food};
      EXPECT_EQ(stored.isle(wins[0] ? 1 : 2), improved);
    }
    tapPort(player, 3);
    player.tap(realm::calls::kBattle);
    EXPECT_EQ(player.app().sceneId(), SceneId::boat);
  }
}

TEST(HomeTutorial, IsNotThrownByATapAsTheRegionReopens) {
  for (const auto& [step, button] :
       {std::pair{shell::tuto::kFirstVoyage, realm::calls::kUpgV},
        std::pair{shell::tuto::kOpenManagement, realm::calls::kManagement}}) {
    Player player({.record = shell::Record::newGame(FakeClock().wallTime()), .web = true});
    player.record().tuto3 = step;
    player.app().handover.fromBoat = true;
    player.jumpTo(SceneId::house);
    // The web edition keeps the region's pictures, so its view reopens with the home.
    ASSERT_TRUE(house(player).region());
    player.tap(button);
    player.run(10);
    EXPECT_TRUE(house(player).region()) << button.text();
    EXPECT_TRUE(fingertip(player)) << button.text();
  }
}

/// A record that says that the tutorial is over, with the rest of its keys as they stand at a step
/// of the chain: one that the game never writes, and the load lets through.
shell::Record endedAt(int step) {
  namespace tuto = shell::tuto;
  shell::Record record = afterTutorial();
  capture(record, 1);
  capture(record, 2);
  record.res = {{900, 900, 900, 9}};
  record.hero[units::kArcher].nOf = 8;
  // The number of kSecondPort does not tell its place in the chain, so it is ranked as
  // kBackInRegion for the comparisons below, while tuto3 keeps the real step.
  const int order = step == tuto::kSecondPort ? tuto::kBackInRegion : step;
  record.tuto3 = step;
  // The comparisons are strict: at kFirstVoyage itself tuto1, tuto4 and tutoRes are still 1, and
  // they become 2 from the next step on.
  record.tuto1 = order > tuto::kFirstVoyage ? 2 : 1;
  record.tuto2 = order > tuto::kSecondCapture ? 2 : 1;
  record.tuto4 = order > tuto::kSecondVoyage ? 3 : order > tuto::kFirstVoyage ? 2 : 1;
  record.tutoEnd = order > tuto::kOpenManagement ? 100 : 1;
  record.tutoRes = order > tuto::kFirstVoyage ? 2 : 1;
  return record;
}

/// Opens each screen of the home and leaves it again, and sets sail for a battle that can be
/// paused, as a player who is past the tutorial would.
void goRoundTheRealm(Player& player) {
  const auto noHint = [&] { return player.visible<shell::Tutorial>().empty(); };
  // The screen counts as open once its button is gone and as closed once the button is back, so
  // this works just for screens that hide the button that opens them.
  const auto visit = [&](shell::CallName screen) {
    player.tap(screen);
    player.runUntil([&] { return !player.button(screen); }, 30);
    EXPECT_TRUE(noHint()) << screen.text();
    player.tap(crew::calls::kBack);
    player.runUntil([&] { return player.button(screen); }, 30);
  };
  EXPECT_TRUE(noHint());
  visit(realm::calls::kUpgV);
  visit(realm::calls::kUpgB);
  openRegion(player, 1);
  EXPECT_TRUE(noHint());
  player.run(30);
  player.tap(realm::calls::kManagement);
  player.runUntil([&] { return house(player).management(); }, 30);
  EXPECT_TRUE(noHint());
  player.tap(crew::calls::kBack);
  player.runUntil([&] { return !house(player).management(); }, 30);
  tapPort(player, 3);
  player.tap(realm::calls::kBattle);
  player.waitFor(SceneId::boat);
  // The boat's lessons are not of the hint type that noHint looks for, so they are asked for
  // separately.
  EXPECT_TRUE(noHint() && !boatOf(player).tutorial());
  watchArrival(player);
  player.tap(crew::calls::kBack);
  player.waitFor(SceneId::house);
  openRegion(player, 1);
  tapPort(player, 3);
  player.tap(realm::calls::kBattle);
  player.waitFor(SceneId::boat);
  setSail(player);
  player.waitFor(SceneId::game);
  player.runUntil([&] { return player.button(battle::calls::kPause); }, 60);
  EXPECT_TRUE(noHint());
}

// Labels: saving
TEST(HomeTutorial, ARecordThatEndedItMidwayIsPlayedOnFromItsEnd) {
  // Steps 1 to kOver in order, and then kSecondPort, which stands outside that run of numbers.
  std::vector<int> chain(shell::tuto::kOver);
  std::iota(chain.begin(), chain.end(), 1);
  chain.push_back(shell::tuto::kSecondPort);
  for (const int step : chain) {
    SCOPED_TRACE("at step " + std::to_string(step));
    const shell::Record saved = endedAt(step);
    // What the load must make of the record: these five keys are moved to their final values and
    // all others stay. A tutoRes saved as 1, for example, must still be 1.
    shell::Record played = saved;
    played.tuto1 = played.tuto2 = 2;
    played.tuto3 = shell::tuto::kOver;
    played.tuto4 = 3;
    played.tutoEnd = 100;
    Player player({.record = saved});
    EXPECT_EQ(player.record().toValues(), played.toValues());
    EXPECT_NO_THROW({
      goHome(player);
      goRoundTheRealm(player);
    });
    EXPECT_EQ(player.storedRecord().tuto3, shell::tuto::kOver);
  }
}

}  // namespace

}  // namespace isles::test
