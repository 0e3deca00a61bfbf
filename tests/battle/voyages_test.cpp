// Whole voyages, from the beach to the next scene, by taps alone.

#include <gtest/gtest.h>

#include "support/home.h"
#include "support/sailing.h"

namespace isles::battle {
namespace {

using shell::SceneId;
using test::Errand;

// Called before each voyage that has to be strong, since a crew leaves the deck when it sails and
// a new one must be boarded.
void boardStrongCrew(test::Player& player) {
  // The strongest that upgrades can make them.
  test::putCrewOnDeck(player.record(), 30, 160, 350);
  test::armBoat(player.record(), 2);
}

class Region : public testing::TestWithParam<int> {};

TEST_P(Region, AStrongCrewTakesEveryIsland) {
  const int region = GetParam();
  constexpr std::array kScreens{test::k4by3, test::k16by9, test::k20by9};
  // The region number also picks the setting, so the regions together cover several screens and
  // both platforms. Region 4, for example, gives 4 % 3 = 1, which is k16by9, and 4 % 4 = 0, which
  // is the web. As it is the seed too, a failing region can be replayed alike.
  test::Player player({.record = test::afterTutorial(),
                       .screen = kScreens.at(region % 3),
                       .web = region % 4 == 0,
                       .seed = static_cast<unsigned>(region),
                       .interstitials = test::Advert::watched});
  for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
    const int location = shell::locationOf(region, slot);
    SCOPED_TRACE(location);
    boardStrongCrew(player);
    test::setSail(player, location);
    ASSERT_TRUE(test::fightToTheEnd(player));
    // Read before leaveBattle, so the capture must be in the saved record as soon as the fight is
    // won.
    EXPECT_TRUE(player.storedRecord().isle(location).captured);
    test::leaveBattle(player);
    EXPECT_EQ(player.app().sceneId(), SceneId::house);
  }
  EXPECT_EQ(player.record().capturedIslands, shell::kIslesPerRegion);
  // The last region has no successor to open.
  if (region < shell::kRegions) {
    EXPECT_TRUE(player.record().region[region + 1].open);
  }
}

// Range leaves out its end, so the + 1 brings in the last region.
INSTANTIATE_TEST_SUITE_P(Voyages, Region, testing::Range(1, shell::kRegions + 1));

TEST(Voyages, ARaidIsWonAtEveryLevelWhicheverIslandWasChosenLast) {
  test::Player player({.record = test::afterTutorial()});
  // A won raid raises pirateLevel by one, so each pass depends on the win before it and the loop
  // must start at the record's first level.
  for (int level = 1; level <= shell::undeadPirates; ++level) {
    boardStrongCrew(player);
    const int runes = player.record().amount(Resource::runes);
    test::setSail(player, 59, Errand::raid);
    // The background follows the pirate level and not island 59, which is passed merely as the
    // last choice. The reward follows the level too: 20 runes at level 1, 30 at level 2.
    EXPECT_TRUE(player.image(level == shell::undeadPirates ? "bg8" : "bg7"));
    EXPECT_TRUE(player.visible<AbyBoat>().empty());
    ASSERT_TRUE(test::fightToTheEnd(player)) << level;
    const Record stored = player.storedRecord();
    EXPECT_EQ(stored.pirateLevel, level + 1);
    EXPECT_EQ(stored.pirateRegion, 0);
    EXPECT_EQ(stored.amount(Resource::runes) - runes, 10 + 10 * level);
    EXPECT_EQ(stored.capturedIslands, 0);
    test::leaveBattle(player);
  }
}

TEST(Voyages, ARiotIsQuelledWithoutACapture) {
  test::Player player({.record = test::afterTutorial()});
  test::putCrewOnDeck(player.record(), 6, 100, 350);
  // The island is captured first, which makes the count 1. Quelling the riot must leave it at 1
  // and must not open region 2.
  test::capture(player.record(), 8);
  player.record().isle(8).riot = true;
  test::setSail(player, 8, Errand::riot);
  ASSERT_TRUE(test::fightToTheEnd(player));
  const Record stored = player.storedRecord();
  EXPECT_FALSE(stored.isle(8).riot);
  EXPECT_EQ(stored.region[1].riot_level, 1.05);
  EXPECT_EQ(stored.riot_free, 3);
  EXPECT_EQ(stored.capturedIslands, 1);
  EXPECT_FALSE(stored.region[2].open);
  for (const shell::HeroRecord& hero : stored.hero) EXPECT_EQ(hero.nOf, 1);
}

TEST(Voyages, EachKindCanBeLostAndGivenUp) {
  // The errand counts as well as the island: 77 gives 1.1 as a raid but 1 as a capture. Giving up
  // later must leave the same value as the defeat.
  const struct {
    int location;
    Errand errand;
    double comeback;
  } cases[] = {{30, Errand::capture, 1.1}, {30, Errand::riot, 1.1},  {77, Errand::raid, 1.1},
               {77, Errand::capture, 1},   {37, Errand::capture, 1}, {49, Errand::capture, 1},
               {59, Errand::capture, 1},   {68, Errand::capture, 1}, {89, Errand::capture, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    test::Player player({.record = test::afterTutorial()});
    test::putCrewOnDeck(player.record(), 4, 7, 42);
    test::setSail(player, c.location, c.errand);
    ASSERT_FALSE(test::fightToTheEnd(player));
    EXPECT_EQ(player.storedRecord().numberOfDeads, c.comeback);
    EXPECT_EQ(player.storedRecord().hero[1].nOf, 0);
    // After the lost fight, missiles still in flight must run out and not stay on the field.
    player.run(200);
    EXPECT_TRUE(player.visible<Missile>().empty());
    test::leaveBattle(player);

    boardStrongCrew(player);
    // Taken after the defeat, so the comparison covers the second voyage alone. Skills are set off
    // just before giving up, to leave the battle while their effects may still be running.
    const Record before = player.record();
    const Game& game = test::setSail(player, c.location, c.errand);
    player.runUntil([&] { return game.world_battle_mode; });
    test::useSkills(player);
    player.run(30);
    test::giveUp(player);
    EXPECT_EQ(player.app().sceneId(), SceneId::house);
    EXPECT_EQ(player.record().res, before.res);
    EXPECT_EQ(player.record().numberOfDeads, c.comeback);
    EXPECT_EQ(player.record().army, 0);
  }
}

TEST(Voyages, TheBossIsFoughtOnTheWidestStageToo) {
  // This stage is 2.25 times as wide as it is high, a little beyond twenty to nine.
  test::Player player({.record = test::afterTutorial(), .screen = {1080, 480}});
  boardStrongCrew(player);
  test::setSail(player, 68);
  ASSERT_TRUE(test::fightToTheEnd(player));
  EXPECT_EQ(player.record().amount(Resource::runes), 150);
}

TEST(Voyages, TheLastCaptureLeadsToTheClosingComic) {
  test::Player player({.record = test::afterTutorial()});
  // Only the counter is set, not the marks of the islands. Capturing island 1 brings it to kIsles,
  // and the way out then leads to the comic and not to the house.
  player.record().capturedIslands = shell::kIsles - 1;
  boardStrongCrew(player);
  test::setSail(player, 1);
  ASSERT_TRUE(test::fightToTheEnd(player));
  test::leaveBattle(player);
  EXPECT_EQ(player.app().sceneId(), SceneId::comics);
  EXPECT_EQ(player.app().handover.typeComics, shell::ComicsType::final);
}

}  // namespace
}  // namespace isles::battle
