/*
 * Plays the island management screen through taps and checks the record, the texts and the
 * pictures that follow. The fixture opens the screen before each test, and its three islands tell
 * apart what a peaceful island, one in revolt and one close to the top level allow.
 */
#include <gmock/gmock.h>

#include "crew/calls.h"
#include "realm/calls.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::Resource;
using testing::ElementsAre;

/// Managing islands 2, 7 (in revolt) and 10, on the narrowest stage and with the day bar there.
struct IslandManagement : testing::Test {
  // Static, because the player member is built from it before the constructor's body runs.
  static shell::Record threeIslands() {
    auto record = afterTutorial();
    for (const int location : {2, 7, 10}) capture(record, location);
    record.isle(7).riot = true;
    record.isle(10).lev = 4;
    record.res = {{0, 800, 1000, 0}};
    record.dayType1 = 7;
    record.dayType2 = 8;
    return record;
  }

  IslandManagement() {
    goHome(player);
    openRegion(player, 1);
    player.run(30);
    player.tap(realm::calls::kManagement);
  }

  // Panels follow the captured islands from 0: here 0 is island 2, 1 is island 7 and 2 is island
  // 10. Management must be open.
  const realm::UpgIsleIcon& panel(int index) {
    return *house(player).management()->panels().at(index);
  }
  std::array<Resource, 3> sorts() {
    const shell::Record& record = player.record();
    return {record.isle(2).sort, record.isle(7).sort, record.isle(10).sort};
  }

  Player player{{.record = threeIslands(), .screen = k4by3}};
};

TEST_F(IslandManagement, SwitchesChangeWhatPeacefulIslandsYield) {
  using enum Resource;
  // Island 2 gives 10 gold at level 1 and island 10 gives 70 at level 4; island 7 is in revolt and
  // adds nothing.
  EXPECT_TRUE(player.text("+80"));
  // Two taps bring island 2 from gold to food. The third falls on the island in revolt and changes
  // nothing.
  for (const int index : {0, 0, 1}) player.tap(panel(index).toggle.zone().centre());
  EXPECT_THAT(sorts(), ElementsAre(food, gold, gold));
  EXPECT_TRUE(player.text("+70") && player.text("+5"));

  player.tap(realm::calls::kTypeChangeIcon1);
  EXPECT_THAT(sorts(), ElementsAre(stuff, gold, stuff));
  EXPECT_TRUE(player.text("+40"));
  player.tap(realm::calls::kTypeChangeIcon3);
  player.tap(realm::calls::kTypeChangeIcon2);
  EXPECT_THAT(sorts(), ElementsAre(gold, gold, gold));
}

TEST_F(IslandManagement, AnUpgradeTakesItsPriceAndStopsAtTheTop) {
  player.tap(panel(1).upgrade.zone().centre());
  EXPECT_EQ(player.record().isle(7).lev, 1);
  EXPECT_TRUE(panel(0).upgrade.visible);

  // A copy, since the same spot is tapped again after the upgrade.
  const engine::Rect button = panel(2).upgrade.zone();
  // Close to the button's right edge, where the tap might open the week's information instead.
  player.tap(shell::xy(button.right() - 5, button.centre().y));
  EXPECT_FALSE(house(player).week().dayInfo());
  EXPECT_THAT(player.record().res.items, ElementsAre(0, 0, 0, 0));
  EXPECT_TRUE(player.image("slot_max_manag_mc"));
  EXPECT_TRUE(player.image("port2_0006"));
  EXPECT_FALSE(panel(0).upgrade.visible);

  player.tap(panel(0).upgrade.zone().centre());
  EXPECT_EQ(player.record().isle(2).lev, 1);
  // With plenty in store again, only the top level can stop the purchase.
  player.record().res = {{0, 9000, 9000, 0}};
  player.tap(button.centre());
  EXPECT_EQ(player.record().isle(10).lev, 5);
}

TEST_F(IslandManagement, BackLeavesOneLevelAtATime) {
  player.tap(crew::calls::kBack);
  EXPECT_FALSE(house(player).management());
  EXPECT_GT(player.host.mixer.heard("Music_water"), 0);
  player.tap(crew::calls::kBack);
  EXPECT_FALSE(house(player).region());
  EXPECT_EQ(player.host.mixer.heard("Music_water"), 0);
  EXPECT_TRUE(player.image("riot_worldmap"));
  player.tap(crew::calls::kBack);
  player.waitFor(shell::SceneId::menu);
}

}  // namespace

}  // namespace isles::test
