/*
 * Follows the player between the world map, a region and the departure screen, and checks what
 * each shows and hands over. In a region, a first tap on a foreign port or the pirate ship chooses
 * it and a second one sets sail, with the target left in the app's handover. The tests set up a
 * record, enter through goHome and go on by taps, so a change to the record must come before the
 * screen that reads it.
 */
#include <gmock/gmock.h>

#include "crew/calls.h"
#include "realm/calls.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::SceneId;
using testing::IsSupersetOf;

shell::Record allRegionsOpen() {
  auto record = afterTutorial();
  for (shell::RegionRecord& region : record.region) region.open = true;
  // With no recruits due, the departure screen takes taps at once.
  record.horn = false;
  record.hero[1].nOf = record.maxArmy;
  return record;
}

TEST(Regions, EachOpensAndSendsAVoyageAndIsBackAfterIt) {
  for (const bool web : {false, true}) {
    Player player({.record = allRegionsOpen(), .web = web});
    goHome(player);
    player.runUntil([&] { return player.app().sounds().allLoaded(); });  // Else they are silent.
    for (int region = 1; region <= shell::kRegions; ++region) {
      EXPECT_EQ(player.button(realm::calls::kManagementLock) != nullptr, web);
      EXPECT_EQ(openRegion(player, region).type, region);
      // The choice moves from port 1 to port 4, and only the second tap on port 4 sails. With ten
      // islands to a region, port 4 of region 3 is location 24.
      tapPort(player, 1);
      tapPort(player, 4);
      tapPort(player, 4);
      ASSERT_EQ(player.app().sceneId(), SceneId::boat);
      EXPECT_EQ(player.app().handover.location, shell::locationOf(region, 4));
      player.tap(crew::calls::kBack);
      player.waitFor(SceneId::house);
      // The region opens by itself after the voyage; nothing is tapped here.
      player.runUntil([&] { return house(player).region(); }, 10);
      EXPECT_EQ(house(player).region()->type, region);
      player.tap(crew::calls::kBack);
    }
    // One play for each region's round, although three port taps are made in it.
    EXPECT_EQ(player.host.mixer.timesPlayed("selectSkill"), shell::kRegions);
  }
}

TEST(Regions, AnUpgradeScreenLeadsBackToWhereItWasOpened) {
  Player player({.record = allRegionsOpen()});
  goHome(player);
  const auto visit = [&](shell::CallName screen) {
    // The count before and after shows that leaving the screen gives back the atlases that it
    // loaded.
    const auto atlases = player.host.graphics.alive();
    player.tap(screen);
    player.runUntil([&] { return !player.button(screen); }, 10);
    player.tap(crew::calls::kBack);
    player.run();
    EXPECT_EQ(player.host.graphics.alive(), atlases);
  };
  visit(realm::calls::kUpgV);
  EXPECT_FALSE(house(player).region());
  openRegion(player, 3);
  visit(realm::calls::kUpgB);
  ASSERT_TRUE(house(player).region());
  EXPECT_EQ(house(player).region()->type, 3);
}

TEST(Regions, ThePanelTellsOfTheChosenIslandUntilTheSeaIsTapped) {
  auto record = allRegionsOpen();
  capture(record, 2);
  Player player({.record = record});
  goHome(player);
  openRegion(player, 1);
  tapPort(player, 1);
  // Matching is by distinct elements, so the two zeros expected further down need two texts of
  // their own.
  EXPECT_THAT(player.texts(), IsSupersetOf({"Tautra", "1", "3", "2", "10"}));
  EXPECT_TRUE(player.image("panel_race2_mc") && player.image("loupe_open_island_mc"));
  EXPECT_FALSE(player.button(realm::calls::kUpgV));
  // Island 2 is the player's own, so its port is no target and the tap clears the choice.
  tapPort(player, 2);
  EXPECT_FALSE(house(player).choseId());
  EXPECT_FALSE(player.image("loupe_open_island_mc"));

  player.tap(crew::calls::kBack);
  openRegion(player, 4);
  tapPort(player, 7);
  EXPECT_TRUE(player.image("panel_boss2_mc"));
  EXPECT_THAT(player.texts(), IsSupersetOf({"30", "1", "0", "0", "130"}));  // One 0 is the gold.
  // This call keeps the region open, where kBack would leave it.
  player.tap(realm::calls::kBackR);
  EXPECT_TRUE(house(player).region() && player.image("loupe_boss_mc"));
}

TEST(Regions, PiratesShowUntilTheUndeadAreBeaten) {
  const struct {
    int level;
    const char* ship;
    const char* portrait;
    // The level as the panel prints it. Both cases fit three times the record's level plus two: 3
    // gives 11 and 7 gives 23.
    const char* shownLevel;
  } cases[] = {{3, "pirateBoat1", "panel_race7_mc", "11"},
               {7, "pirateBoat2", "panel_race8_mc", "23"},
               {8, nullptr, nullptr, nullptr}};
  for (const auto& c : cases) {
    Player player({.record = afterTutorial()});
    player.record().pirateLevel = c.level;
    goHome(player);
    openRegion(player, 1);
    if (!c.ship) {
      EXPECT_FALSE(player.image("pirateBoat1") || player.image("pirateBoat2"));
      continue;
    }
    player.tap(*player.image(c.ship));
    EXPECT_TRUE(player.image(c.portrait) && player.text(c.shownLevel));
    player.tap(*player.image(c.ship));
    EXPECT_EQ(player.app().sceneId(), SceneId::boat);
    EXPECT_TRUE(player.app().handover.pirateBattle);
    EXPECT_EQ(player.app().handover.location, 1);
  }
}

TEST(Regions, AChestPaysOnceToATapWithinReach) {
  for (const auto& [web, reach] : {std::pair{false, 70}, {true, 50}}) {
    Player player({.record = afterTutorial(), .web = web});
    player.record().region[1].prize[3] = true;
    goHome(player);
    openRegion(player, 1);
    // A copy of the place, needed after the chest itself is gone.
    const engine::Point chest = player.image("prize0001")->position();
    player.tap(shell::xy(chest.x, chest.y - reach - 1));
    EXPECT_TRUE(player.image("prize0001"));
    // Set only now, after the tap that must miss, so that the paying tap draws these numbers.
    player.host.random.forced = {0, 0};
    player.tap(shell::xy(chest.x, chest.y - reach + 1));
    // A second tap on the spot must add nothing to the 40.
    player.tap(chest);
    EXPECT_EQ(player.record().res[1], 40);
    EXPECT_FALSE(player.record().region[1].prize[3]);
    EXPECT_EQ(player.visible<shell::AwardText>().size(), 1);
    player.run(65);
    EXPECT_TRUE(player.visible<shell::AwardText>().empty());
  }
}

TEST(Regions, RiotsAreAnnouncedOneByOneAndFoughtForFree) {
  auto record = afterTutorial();
  for (int location = 1; location <= 20; ++location) capture(record, location);
  record.day = 2;
  record.dayGo = true;
  Player player({.record = record});
  // Two numbers for each region: 0.99 lets the riot break out, then 0.25 falls on the third
  // island, and 0 on the first.
  player.host.random.forced = {0.99, 0.25, 0.99, 0};
  goHome(player);
  for (const char* region : {"Central Region", "Western Region"}) {
    EXPECT_THAT(player.texts(), testing::Contains(testing::HasSubstr(region)));
    // Neither the back button nor the map behind may dismiss the news or skip the next one; only
    // the riot's own button does.
    player.tap(crew::calls::kBack);
    player.tap(*player.image("world_map4_mc"));
    player.tap(realm::calls::kYesRiot);
  }
  EXPECT_FALSE(player.button(realm::calls::kYesRiot));

  openRegion(player, 1);
  tapPort(player, 3);
  EXPECT_TRUE(player.image("map_riot_open_bt"));
  // The 10 is what the panel of an ordinary target shows; a riot must not show it.
  EXPECT_FALSE(player.text("10"));
  player.tap(realm::calls::kBattle);
  EXPECT_TRUE(player.app().handover.riotBattle);
  EXPECT_EQ(player.app().handover.location, 3);
}

TEST(Regions, AFullyHeldOneIsStampedUnlessItRiots) {
  Player player({.record = afterTutorial()});
  const auto marks = [&] {
    // The home screen is entered afresh, so that the map is drawn from the changed record.
    player.jumpTo(SceneId::house);
    return std::pair{player.image("printMap") != nullptr, player.image("riot_worldmap") != nullptr};
  };
  for (int location = 1; location <= 9; ++location) capture(player.record(), location);
  EXPECT_EQ(marks(), std::pair(false, false));
  capture(player.record(), 10);
  EXPECT_EQ(marks(), std::pair(true, false));
  // The riot's mark takes the place of the stamp, though all ten islands are still held.
  player.record().isle(10).riot = true;
  EXPECT_EQ(marks(), std::pair(false, true));
}

TEST(Regions, ANewOneFadesInAndSettlesOnTheMap) {
  auto record = allRegionsOpen();
  record.addNextPieceOfMap = 2;
  Player player({.record = record});
  goHome(player);
  EXPECT_FALSE(player.image("world_map4_mc"));
  player.run(35);
  // Held by reference through the frames below, so the map must keep this very image while it
  // animates.
  const engine::Image& piece = *player.image("world_map4_mc");
  EXPECT_DOUBLE_EQ(piece.alpha, 0.5);
  player.run(40);
  EXPECT_DOUBLE_EQ(piece.scaleX, 1.15);
  player.run(40);
  EXPECT_EQ(piece.scaleX, 1);
  // Entering home again must not repeat the arrival, hence the single sound.
  player.jumpTo(SceneId::house);
  EXPECT_EQ(player.host.mixer.timesPlayed("showMap"), 1);
}

}  // namespace

}  // namespace isles::test
