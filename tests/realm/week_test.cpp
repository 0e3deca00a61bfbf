/*
 * Follows the week at home: the bar, the miniature that walks along it when days have passed, and
 * the two cards drawn for a new week. The tests set the day, the dayGo flag and the card types in
 * a record, come home and count frames, so the exact lengths of the animations are part of what
 * they fix. Music and interstitials are checked here as well, because both depend on how the
 * player comes home and on whether a week has turned.
 */
#include <gtest/gtest.h>

#include "crew/calls.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::SceneId;

// With dayGo set, coming home on day 8 plays the walk and then opens newly drawn cards.
shell::Record afterSeventhDeparture() {
  auto record = afterTutorial();
  record.day = 8;
  record.dayGo = true;
  return record;
}

bool cardsAreOpen(Player& player) {
  return house(player).week().dayInfo();
}

TEST(Week, TheFirstHasNeitherBarNorCards) {
  Player player({.record = afterTutorial()});
  goHome(player);
  EXPECT_FALSE(player.image("scaleDay"));
  // Near the bottom right corner: 24 from the right edge and 18 above the foot of a stage 480
  // high. Nothing there may open cards in the first week.
  player.tap(shell::xy(player.app().constants().GameW - 24, 462));
  EXPECT_FALSE(cardsAreOpen(player));
}

TEST(Week, TurnsWithAWalkThatTakesNoTapsAndThenTheCards) {
  Player player({.record = afterSeventhDeparture()});
  goHome(player);
  // Both taps fall during the walk. Had either counted, a region would be open or the frame count
  // below would differ.
  player.tap(*player.image("world_map5_mc"));
  player.tap(crew::calls::kBack);
  EXPECT_EQ(player.runUntil([&] { return cardsAreOpen(player); }), 96);
  EXPECT_FALSE(house(player).region());
  EXPECT_EQ(player.image("vikingMiniature")->x, player.app().constants().GameW - 458);

  // The card is on its way up when it is fetched, and the reference is read again in each frame
  // until its centre has passed 196.
  const engine::Image& card = *player.image("cardDescription_1");
  EXPECT_EQ(player.runUntil([&] { return card.stageBounds().centre().y < 196; }), 110);
  EXPECT_TRUE(player.text(realm::gotInfoDay(player.record(), realm::Omen::bad)));
  player.tap(crew::calls::kBack);
  EXPECT_FALSE(cardsAreOpen(player));
}

TEST(Week, TheWalkerSinksWithTheBarWhenARegionIsOpened) {
  shell::Record record = afterSeventhDeparture();
  // Day 3 replaces day 8 while dayGo stays set, so this is a walk inside a week whose cards are
  // drawn already, and no cards open at its end.
  record.day = 3;
  record.dayType1 = 1;
  record.dayType2 = 2;
  Player player({.record = record});
  goHome(player);
  ASSERT_TRUE(player.image("vikingMiniature"));
  openRegion(player, 1);
  player.run(120);
  EXPECT_FALSE(player.image("vikingMiniature"));
}

TEST(Week, IsDrawnOnceEvenIfTheGameIsClosedDuringTheWalk) {
  Player player({.record = afterSeventhDeparture()});
  goHome(player);
  // Twenty frames end well inside the 96 of the walk, so the draw has to be in the record before
  // the cards are shown. A second draw after the restart could change the types and fail the
  // comparison.
  player.run(20);
  const shell::Record drawn = player.record();
  player.restart();
  goHome(player);
  player.run(200);
  EXPECT_EQ(player.record(), drawn);
  EXPECT_EQ(player.host.mixer.timesPlayed("cardDays"), 1);
}

TEST(Week, TheCardsCanBeLookedAtAgainFromARegion) {
  auto record = afterTutorial();
  record.dayType1 = 1;
  record.dayType2 = 2;
  Player player({.record = record});
  goHome(player);
  // The position is noted while the bar is up and used for both taps below, although the bar has
  // moved by then.
  const engine::Point icon = player.image("cardsIcon")->position();
  const realm::DayBar& bar = house(player).week().bar;
  openRegion(player, 1);
  // The bar sinks by one a frame and stops at 27. Opening the cards brings it up again, so ten
  // frames later it is at 17, and closing them sends it back down to 27.
  player.run(27);
  EXPECT_EQ(bar.y, 27);

  tapPort(player, 1);
  player.tap(icon);
  EXPECT_TRUE(cardsAreOpen(player));
  // Opening the cards also lets go of the port chosen just before.
  EXPECT_FALSE(house(player).choseId());
  player.run(10);
  EXPECT_EQ(bar.y, 17);
  player.tap(icon);  // The bar turns round half way up.
  player.run(10);
  EXPECT_EQ(bar.y, 27);
}

TEST(Week, InterstitialsComeOnceARunAndAfterANewWeeksCards) {
  for (const bool web : {false, true}) {
    Player player(
        {.record = afterSeventhDeparture(), .web = web, .interstitials = Advert::watched});
    // The count is a running total: 1 after coming home, 2 once the new cards are closed, and
    // still 2 after a second homecoming where the cards are opened by hand.
    const auto shownAfterAWhile = [&] {
      player.run(300);
      return player.host.interstitials.shown;
    };
    goHome(player);
    EXPECT_EQ(shownAfterAWhile(), web ? 0 : 1);
    player.tap(player.app().centre());
    EXPECT_EQ(shownAfterAWhile(), web ? 0 : 2);

    player.jumpTo(SceneId::house);
    player.tap(*player.image("cardsIcon"));
    player.tap(player.app().centre());
    EXPECT_EQ(shownAfterAWhile(), web ? 0 : 2);
  }
}

TEST(Week, HowThePlayerComesHomeDecidesTheMusicAndTheBar) {
  // Volume and bar are read after 30 frames, enough for a bar that starts at once to sink its 27.
  // After a battle it is still up at that point. The last volume is about 0.028, which the
  // tolerance of 0.02 still tells from silence.
  const struct {
    int day;
    bool fromGame;
    double volume;
    double barY;
  } cases[] = {{2, false, 1, 27}, {2, true, 0.5, 0}, {8, true, 0.5 / 18, 0}};
  for (const auto& c : cases) {
    Player player({.record = afterTutorial()});
    player.record().day = c.day;
    player.record().dayGo = c.fromGame;
    player.app().handover = {.fromBoat = true, .fromGame = c.fromGame};
    player.jumpTo(SceneId::house);
    player.run(30);
    EXPECT_NEAR(player.host.mixer.heard("Music_house"), c.volume, 0.02) << c.day;
    EXPECT_EQ(house(player).week().bar.y, c.barY);
    player.run(100);
    EXPECT_EQ(house(player).week().bar.y, 27);
  }
}

TEST(Week, EveryCardsTextStaysLargeEnoughToRead) {
  Player player({.record = afterTutorial()});
  for (int type = 1; type <= shell::kWeekCardTypes; ++type) {
    player.record().dayType1 = player.record().dayType2 = type;
    // Types above 20 get a four-digit number, so type 21 is tried with 5410 and type 20 with 10. A
    // longer number makes the text harder to fit.
    player.record().dayN1 = player.record().dayN2 = type > 20 ? 5410 : 10;
    player.jumpTo(SceneId::house);
    player.tap(*player.image("cardsIcon"));
    for (const realm::Omen omen : {realm::Omen::good, realm::Omen::bad}) {
      EXPECT_LE(player.text(gotTitleDay(player.record(), omen))->lineCount(), 2) << type;
      EXPECT_GE(player.text(gotInfoDay(player.record(), omen))->fittedSize(), 20) << type;
    }
  }
}

}  // namespace

}  // namespace isles::test
