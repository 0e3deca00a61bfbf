/*
 * Drives the boat screen through taps and checks how a crew is gathered, paid for and sent off.
 * Most tests build a saved record, open the boat with a voyage, tap cards and buttons, and then
 * compare the live record, the stored record and what is visible. Recruits arrive first if they
 * are due, and a tap during their arrival only ends it, so tests that need the deck at once start
 * from crewed(). The last two tests cover the scenery: the ship's bobbing and the drift of the
 * clouds.
 */
#include "support/departure.h"

#include <gmock/gmock.h>

#include "crew/calls.h"
#include "crew/roster.h"
#include "support/sailing.h"
#include "tap_areas.h"
#include "units/info_location.h"

namespace isles::test {
namespace {

using shell::SceneId;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// Ten swordsmen wait, and no recruits are due.
shell::Record crewed() {
  shell::Record record = afterTutorial();
  record.horn = false;
  record.hero[1].nOf = 10;
  return record;
}

// Lists the slots in use by number, with 0 for an empty one. The length is maxArmy, not the size
// of the crew.
std::vector<int> deck(Player& player) {
  const auto slots = player.record().slot_viking.begin();
  return {slots, slots + player.record().maxArmy};
}

// Finds the lowest island of the nation. The nation must live on some island, as the search has no
// other end.
int islandOfNation(int nation) {
  int location = 1;
  while (units::infoLocation(location).nation != nation) ++location;
  return location;
}

TEST(Departure, IsPaidByFoodAFreeRunOrNothing) {
  // A departure costs 10 food, or one free run if there is one, in which case the 50 food stay
  // untouched. On the web the free runs are passed over and 50 food become 40. Riots and pirates
  // cost neither, and pirates alone change the landscape to 8.
  const struct {
    const char* name;
    shell::Handover voyage;
    bool web;
    int food, freeRuns;
    shell::CallName button;
    int foodLeft, freeRunsLeft, landscape;
  } cases[] = {
      {"food", {}, false, 10, 0, crew::calls::kFood, 0, 0, 2},
      {"free run", {}, false, 50, 2, crew::calls::kFreeRun, 50, 1, 2},
      {"web", {}, true, 50, 2, crew::calls::kFood, 40, 2, 2},
      {"riot", {.riotBattle = true}, false, 0, 2, crew::calls::kPirate, 0, 2, 2},
      {"pirates", {.pirateBattle = true}, false, 0, 2, crew::calls::kPirate, 0, 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Player player({.record = crewed(), .web = c.web});
    shell::Record& record = player.record();
    record.res[3] = c.food;
    record.freeRuns = c.freeRuns;
    openBoat(player, c.voyage);
    EXPECT_EQ(player.button(crew::calls::kFilm) != nullptr,
              !c.web && c.button != crew::calls::kPirate);
    // With an empty deck the button must not charge or sail. Had it done so, the food, day and
    // save count checked below would be off.
    player.tap(c.button);  // Nobody is on deck yet.
    player.tap(crew::calls::kAuto);
    const int onDeck = record.army;
    int saves = 0;
    player.host.userFiles.onWrite = [&](const std::string& name) {
      saves += name == "record.json" ? 1 : 0;
    };
    player.tap(c.button);
    EXPECT_EQ(saves, 1);
    // Taken right after the tap, so the payment, the new day and the crew must already be in this
    // one save. The comparison after the battle has begun shows that nothing was written or
    // changed later.
    const shell::Record stored = player.storedRecord();
    // The screen stands until the frame of the save has been shown, and nothing on it answers.
    ASSERT_TRUE(boatOf(player).sailing());
    const int clicks = player.host.mixer.timesPlayed("click");
    for (const shell::CallName again :
         {c.button, crew::calls::kRemove, crew::calls::kAuto, crew::calls::kBack}) {
      player.tap(again);
    }
    player.tap(boatOf(player).crewPanel().card(1));
    player.tap(*boatOf(player).crew().vikings().front());
    EXPECT_EQ(std::tuple(record.res[3], record.freeRuns, record.day, record.dayGo, record.army),
              std::tuple(c.foodLeft, c.freeRunsLeft, 2, true, onDeck));
    EXPECT_EQ(player.app().handover.locationType, c.landscape);
    EXPECT_EQ(player.host.mixer.timesPlayed("click"), clicks);
    EXPECT_TRUE(player.text(std::to_string(c.foodLeft))) << "the counter shows the food left";

    // The first frame still shows the boat, with the reduced food on its counter. The second one
    // leaves it.
    player.run();
    EXPECT_TRUE(boatOf(player).sailing()) << "the frame of the save shows the departure";
    player.run();
    EXPECT_NE(player.app().sceneId(), SceneId::boat);
    player.waitFor(SceneId::game);
    EXPECT_EQ(currentBattle(player).crew.size(), onDeck);
    player.run(60);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(player.storedRecord() == stored);
    // The callback refers to saves, which is declared after player and so is destroyed before it.
    // It must be detached while saves still exists.
    player.host.userFiles.onWrite = nullptr;
  }
}

TEST(Departure, WithoutFoodOnlyAWholeVideoHelps) {
  for (const Advert outcome :
       {Advert::unsupported, Advert::neverComes, Advert::skipped, Advert::watched}) {
    Player player({.record = crewed()});
    // One short of the fare of 10, which makes the grey food button appear.
    player.record().res[3] = 9;
    player.host.videos.outcome = outcome;
    openBoat(player);
    setSail(player);
    ASSERT_TRUE(player.image("food_gray_bt"));
    player.tap(crew::calls::kFilm);
    // The film button is away while the video is pending, so its return marks the outcome,
    // whichever of the four it is. Only the watched video brings the three free runs.
    player.runUntil([&] { return player.button(crew::calls::kFilm) != nullptr; });
    player.run(2);
    const bool watched = outcome == Advert::watched;
    EXPECT_EQ(player.record().freeRuns, watched ? 3 : 0);
    EXPECT_EQ(player.button(crew::calls::kFreeRun) != nullptr, watched);
    EXPECT_EQ(player.image("food_gray_bt") != nullptr, !watched);

    player.tap(crew::calls::kBack);
    player.waitFor(SceneId::house);
    // Leaving after a video must still load the pictures of the home screen. The call would throw
    // if this one were absent.
    EXPECT_NO_THROW(player.app().picture("side_panel_mc"));
  }
}

TEST(Deck, FillsTheLowestSlotAndKeepsItsCrewBetweenVisits) {
  Player player({.record = crewed()});
  player.record().hero[3].nOf = 1;
  const crew::Boat& boat = openBoat(player);
  // Nobody of type 2 is waiting, so that tap adds no one and the deck becomes 1, 1, 1. Tapping the
  // second viking empties the middle slot, and type 3 then takes it as the lowest one free. That
  // makes four boardings, and four sounds.
  for (const int type : {1, 1, 2, 1}) player.tap(boat.crewPanel().card(type));
  player.tap(*boat.crew().vikings()[1]);
  EXPECT_THAT(deck(player), ElementsAre(1, 0, 1, 0, 0));
  player.tap(boat.crewPanel().card(3));
  EXPECT_THAT(deck(player), ElementsAre(1, 3, 1, 0, 0));
  EXPECT_FALSE(boat.crewPanel().card(3).visible);
  EXPECT_EQ(player.host.mixer.timesPlayed("addViking"), 4);

  openBoat(player);
  std::vector<int> backToFront;
  for (auto* viking : player.visible<units::Viking>()) backToFront.push_back(viking->boatPos);
  // The vikings are listed in drawing order, in which position 2 comes before 1 and 3. boatPos
  // counts from 1, while the deck list starts at 0.
  EXPECT_THAT(backToFront, ElementsAre(2, 1, 3));
  player.tap(crew::calls::kRemove);
  EXPECT_EQ(player.record().army, 0);
  EXPECT_TRUE(player.image("card_vik3_mc"));
}

TEST(Deck, FillsItselfWithTheFistTypeAndThenInTurn) {
  // Type 2 is the favoured one against nation 6 and boards until its pool is empty. The rest
  // follow in turn: pools 9, 2, 9, 9, 9, 9 give 2, 2, 3, 4, 5. Against pirates no type is
  // favoured, so the turn starts at 1 and skips empty pools, giving 1, 2, 4, 1, 2. Slots that
  // nobody can fill stay 0.
  const struct {
    bool pirates;
    std::array<int, 6> pools;
    std::vector<int> expected;
  } cases[] = {
      {false, {9, 9, 9, 9, 9, 9}, {2, 2, 2, 2, 2}}, {false, {9, 2, 9, 9, 9, 9}, {2, 2, 3, 4, 5}},
      {false, {9, 3, 0, 0, 0, 0}, {2, 2, 2, 1, 1}}, {true, {9, 9, 0, 9, 0, 0}, {1, 2, 4, 1, 2}},
      {false, {1, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Player player({.record = crewed()});
    openBoat(player, {.location = islandOfNation(6), .pirateBattle = c.pirates});
    for (int type = 1; type <= 6; ++type) player.record().hero[type].nOf = c.pools[type - 1];
    player.tap(crew::calls::kAuto);
    EXPECT_EQ(deck(player), c.expected);
    EXPECT_EQ(player.host.mixer.timesPlayed("addViking"), 0);
  }
}

TEST(Arrival, SoundsTheHornOnceAndEndsByItselfHoweverManyCome) {
  Player player({.record = afterTutorial()});
  player.record().maxArmy = 30;
  // The card raises the 30 recruits to 36, more than the deck can show. Thirty are drawn, yet all
  // 36 must reach the pools.
  player.record().dayBonus[7] = 1.2;
  openBoat(player);
  EXPECT_EQ(player.visible<units::Viking>().size(), 30);
  const crew::Horn& horn = *player.visible<crew::Horn>().front();
  // The horn is silent one frame after its step 9 and sounds on the next. The later 300 frames
  // would reveal a second blast.
  player.runUntil([&] { return horn.step == 9; });
  player.run(1);
  EXPECT_EQ(player.host.mixer.timesPlayed("horn"), 0);
  player.run(1);
  EXPECT_EQ(player.host.mixer.timesPlayed("horn"), 1);
  watchArrival(player);
  player.run(300);
  EXPECT_EQ(player.host.mixer.timesPlayed("horn"), 1);
  EXPECT_EQ(crew::vikingsInPools(player.record()), 36);
  EXPECT_TRUE(player.visible<units::Viking>().empty());
}

TEST(Arrival, ClearsTheDeckAndATapOnlyCutsItShort) {
  shell::Record saved = crewed();
  saved.horn = true;
  crew::embark(saved, 1);
  Player player({.record = saved});
  // Boarding took one viking from the pool, so it is set back to 10 with another still on deck.
  // Opening the boat returns him, which makes 11, and one recruit comes: 12 in all.
  player.record().hero[1].nOf = 10;
  const crew::Boat& boat = openBoat(player);
  EXPECT_FALSE(player.text("+1"));
  // The tap is used up by the arrival. It ends it but does not fill the deck, so army stays 0.
  player.tap(crew::calls::kAuto);
  EXPECT_FALSE(boat.addNewMode());
  EXPECT_EQ(player.record().army, 0);
  EXPECT_EQ(crew::vikingsInPools(player.record()), 12);
  // The label appears when the arrival is cut short and then stays for 75 frames.
  EXPECT_EQ(player.runUntil([&] { return !player.text("+1"); }), 75);
}

TEST(Arrival, TheCardsKeepTheirOldCountsUntilItIsOver) {
  shell::Record saved = afterTutorial();
  saved.tutoAllEnded = 1;
  saved.tuto2 = 1;  // Eight archers will come, as in the tutorial.
  saved.hero[units::kArcher].nOf = 3;
  Player player({.record = saved});
  openBoat(player);
  // The eight archers are already on their way, but 3 + 8 = 11 may not show before they have
  // arrived.
  EXPECT_THAT(player.texts(), testing::AllOf(Contains("3"), Not(Contains("11"))));
  watchArrival(player);
  EXPECT_THAT(player.texts(), testing::IsSupersetOf({"11", "+8"}));
}

TEST(DepartureTutorial, ThreeVisitsFollowTheHand) {
  for (const auto& [screen, web] : {std::pair{k4by3, false}, {k16by9, true}, {k20by9, false}}) {
    Player player({.record = shell::Record::newGame(0), .screen = screen, .web = web});
    shell::Record& record = player.record();
    const auto tryToStray = [&](int type) {
      // The arrival has to be over first, or the first stray tap would merely end it and prove
      // nothing about the tutorial.
      watchArrival(player);
      for (const shell::CallName button : {crew::calls::kAuto, crew::calls::kFood}) {
        player.tap(button);
      }
      // The back button is not offered during the tutorial, so it cannot be found by its call
      // name. The tap goes straight to its picture.
      player.tap(boatOf(player).backButton().skin1);
      player.tap(boatOf(player).crewPanel().card(type));
      EXPECT_EQ(record.army, 0);
      EXPECT_FALSE(player.button(crew::calls::kBack) || player.button(crew::calls::kFilm));
    };

    openBoat(player);
    tryToStray(units::kArcher);
    // Five vikings and the departure make the six steps.
    EXPECT_EQ(followBoatTutorial(player), 6);
    EXPECT_THAT(deck(player), ElementsAre(1, 1, 5, 5, 5));
    player.waitFor(SceneId::game);

    // The first crew is taken off the deck by hand, and the horn makes recruits due again for the
    // second visit.
    record.slot_viking = {};
    record.army = 0;
    record.horn = true;
    record.hero[1].nOf = 2;
    openBoat(player, {.location = 2});
    player.tap(crew::calls::kBack);  // It only ends the arrival.
    const engine::Point tip = boatOf(player).tutorial()->fingertip().value();
    const engine::Rect fist = player.image("fistIcon")->stageBounds();
    EXPECT_TRUE(fist.contains(tip));
    EXPECT_NEAR(std::hypot(fist.centre().x - tip.x, fist.centre().y - tip.y), 8, 2)
        << "at its edge, not over its middle";
    // This visit ends at home without a departure, so the day does not advance.
    EXPECT_EQ(followBoatTutorial(player), 2);
    EXPECT_EQ(player.app().sceneId(), SceneId::house);

    record.tuto3 = 21;
    // Less than the usual fare of 10, and still this guided departure goes ahead and leaves 0. It
    // is the second one, hence day 3.
    record.res[3] = 4;
    openBoat(player, {.location = 2});
    player.tap(boatOf(player).crewPanel().card(units::kSwordsman));
    EXPECT_EQ(followBoatTutorial(player), 6);
    EXPECT_THAT(deck(player), testing::Each(units::kArcher));
    EXPECT_EQ(std::tuple(record.tuto3, record.day, record.res[3]), std::tuple(22, 3, 0));
  }
}

TEST(Departure, NoControlOverlapsAnotherOrTheCrew) {
  for (const engine::Size screen : {k4by3, k16by9, k20by9}) {
    shell::Record saved = crewed();
    saved.maxArmy = 30;
    // Forty of each type outnumber the 30 places, so no pool runs dry and no card disappears
    // before the areas are measured.
    for (shell::HeroRecord& hero : saved.hero) hero.nOf = 40;
    Player player({.record = saved, .screen = screen});
    openBoat(player, {.location = islandOfNation(1)});
    player.tap(crew::calls::kAuto);
    std::vector<engine::Rect> areas{boatOf(player).crew().stageBounds()};
    for (auto* button : player.visible<shell::Any_button>()) areas.push_back(button->zone());
    for (auto* card : player.visible<crew::CardViking>()) areas.push_back(card->bounds());
    expectApartAndOnStage(player, areas);
  }
}

TEST(Scenery, TheShipBobsBackToRest) {
  FakeRandom random(1);
  random.forced = {0.9};
  crew::Bob bob;
  for (const double height : {5.9, 21.0}) {
    double highest = 0;
    int frames = 0;
    // The bob starts at rest, so the first 60 frames do not count as its return. It must then be
    // back at 0 after 116 or 117 frames, whatever the height. Up is negative, which is why the
    // highest point is a minimum.
    for (; frames < 60 || bob.y() != 0; ++frames) {
      ASSERT_LT(frames, 117);
      bob.advance(random);
      highest = std::min(highest, bob.y());
    }
    EXPECT_GE(frames, 116);
    EXPECT_NEAR(-highest, height, 0.5);
  }
}

TEST(Scenery, CloudsKeepToTheWindAndAreDroppedOutOfSight) {
  for (const int location : {1, 2}) {
    Player player({.record = crewed(), .screen = k4by3});
    openBoat(player, {.location = location});
    // Long enough for clouds to cross the stage, so any that were not dropped would be found
    // outside the band from -152 to 792.
    player.run(3000);
    std::map<const engine::Image*, double> clouds;
    for (const auto* image : player.visible<engine::Image>()) {
      const std::string& name = image->picture().name;
      if (name.starts_with("cloud_") || name == "bird_mc") {
        EXPECT_NEAR(image->x, 320, 320 + 152);
      }
      // Only clouds well inside the stage are kept. They cannot be dropped during the next frame,
      // so their pointers stay good for the comparison.
      if (name.starts_with("cloud_") && std::abs(image->x - 320) < 320) clouds[image] = image->x;
    }
    ASSERT_FALSE(clouds.empty());
    player.run(1);
    for (const auto& [cloud, x] : clouds) EXPECT_EQ(cloud->x > x, location == 2);
  }
}

}  // namespace
}  // namespace isles::test
