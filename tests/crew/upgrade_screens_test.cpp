#include <gmock/gmock.h>

#include "crew/calls.h"
#include "crew/upg_boat.h"
#include "crew/upg_viking.h"
#include "tap_areas.h"
#include "upgrade_fixture.h"

namespace isles::test {
namespace {

using crew::BoatItem;
using crew::VikingItem;
using shell::Hint;
using testing::ElementsAre;
using Shipyard = Workshop<crew::UpgBoat, shell::AssetSet::upgB>;
using Armoury = Workshop<crew::UpgViking, shell::AssetSet::upgV>;

shell::Record owning(int gold, int stuff, int runes) {
  shell::Record record = afterTutorial();
  record.res = {{gold, stuff, 0, runes}};
  return record;
}

/// The number on an icon or a card.
std::string levelOn(Player& player, const engine::Node& widget) {
  for (const auto* text : player.visible<engine::TextField>()) {
    if (text->parent() == &widget) return text->text();
  }
  return {};
}

/// Taps where each hint points, after a tap elsewhere that must do nothing.
std::vector<Hint> followHints(Player& player, const engine::Node& elsewhere) {
  std::vector<Hint> seen;
  while (seen.size() < 10 && !player.visible<shell::Tutorial>().empty()) {
    const shell::Record before = player.record();
    player.tap(elsewhere);
    EXPECT_TRUE(player.record() == before);
    const shell::Tutorial& hint = *player.visible<shell::Tutorial>().front();
    seen.push_back(hint.type);
    player.tap(hint.fingertip());
  }
  return seen;
}

TEST(BoatScreen, ThePriceIsTestedAtTheTapAndAPurchaseIsStored) {
  Shipyard yard(owning(300, 149, 0));
  yard.tapBuy();
  yard.player.tap(yard.screen.icon(BoatItem::greekFire));
  yard.tapBuy();
  EXPECT_TRUE(yard.player.image("upg2_manag_bt"));
  EXPECT_FALSE(yard.player.image("upg_boat_trebuchet"));
  EXPECT_EQ(yard.record.res[1], 300);

  yard.record.res[2] = 150;  // Taxes land.
  yard.tapBuy();
  EXPECT_TRUE(yard.player.image("upg_boat_trebuchet"));
  EXPECT_THAT(yard.player.texts(), testing::IsSupersetOf({"150", "219", "480", "240"}));
  EXPECT_EQ(levelOn(yard.player, yard.screen.icon(BoatItem::greekFire)), "1");
  EXPECT_EQ(yard.counterUpdates, 1);
  EXPECT_EQ(yard.player.storedRecord().boatAby[3].level, 1);
}

TEST(BoatScreen, TheCrewStopsAtThirtyAndChargesAtTheLastRune) {
  shell::Record saved = owning(99999, 99999, 299);
  saved.maxArmy = 29;
  saved.boatLevelOf[4] = 25;
  Shipyard yard(saved);
  yard.player.tap(yard.screen.icon(BoatItem::crewSize));
  yard.tapBuy();
  yard.tapBuy();
  EXPECT_EQ(yard.record.maxArmy, 30);
  EXPECT_TRUE(yard.player.image("upgIconBoatMax4"));
  EXPECT_FALSE(yard.player.image("upgIconFrame"));
  EXPECT_FALSE(yard.player.button(crew::calls::kUpg));

  yard.player.tap(yard.screen.icon(BoatItem::timePotion));
  yard.player.tap(crew::calls::kUpgRune);
  yard.player.tap(crew::calls::kUpgRune);
  EXPECT_THAT(yard.player.storedRecord().runeAby.items, ElementsAre(0, 0, 0, 0, 1));
  EXPECT_TRUE(yard.player.text("149"));
}

TEST(VikingScreen, GoldBuysAStatOfTheTypeShownWithoutStoring) {
  Armoury armoury(owning(11, 0, 0));
  Player& player = armoury.player;
  player.tap(armoury.screen.icon(VikingItem::attack));
  player.tap(armoury.screen.card(2));
  armoury.tapBuy();  // The card has cleared the choice.
  player.tap(armoury.screen.icon(VikingItem::health));
  player.tap(crew::calls::kUpg);
  armoury.tapBuy();
  EXPECT_EQ(armoury.record.hero[2].hp, 44);
  EXPECT_EQ(armoury.record.res[1], 0);
  EXPECT_EQ(levelOn(player, armoury.screen.icon(VikingItem::health)), "2");
  EXPECT_EQ(levelOn(player, armoury.screen.card(2)), "2");
  EXPECT_EQ(armoury.counterUpdates, 1);
  EXPECT_TRUE(player.image("upg2_manag_bt"));
  EXPECT_EQ(player.storedRecord().hero[2].hp, 42);
}

TEST(VikingScreen, AGoldRuneIsSoldOnceAndStored) {
  for (const auto& [runes, left] : {std::pair{2999, 2999}, {3000, 0}, {6000, 3000}}) {
    Armoury armoury(owning(0, 0, runes));
    armoury.player.tap(armoury.screen.icon(VikingItem::goldRune));
    armoury.tapBuy();
    armoury.tapBuy();
    const bool sold = left < runes;
    EXPECT_EQ(armoury.record.res[4], left);
    EXPECT_EQ(armoury.player.storedRecord().hero[1].gold, sold);
    EXPECT_EQ(armoury.player.text("sold") != nullptr, sold);
  }
}

TEST(UpgradeTutorial, BuysAPlaceInTheCrewAndHandsOver) {
  shell::Record saved = owning(100, 50, 0);
  saved.tutoAllEnded = 1;  // The tutorial is under way.
  saved.tuto3 = 8;
  Shipyard yard(saved);
  EXPECT_THAT(followHints(yard.player, yard.screen.icon(BoatItem::archery)),
              ElementsAre(Hint::chooseAbility, Hint::increaseCrew));
  EXPECT_EQ(yard.handOvers, 1);
  EXPECT_EQ(yard.record.tuto3, 10);
  yard.record.res = {{999, 999}};
  yard.tapBuy();
  EXPECT_EQ(yard.record.maxArmy, 6);
}

TEST(UpgradeTutorial, TrainsTheArcherEvenWithTooLittleGold) {
  shell::Record saved = owning(20, 0, 0);
  saved.tutoAllEnded = 1;  // The tutorial is under way.
  saved.tuto3 = 14;
  Armoury armoury(saved, k4by3);
  EXPECT_THAT(followHints(armoury.player, armoury.screen.card(1)),
              ElementsAre(Hint::chooseViking, Hint::chooseHealth, Hint::upgrade, Hint::choosePower,
                          Hint::upgrade));
  EXPECT_EQ(armoury.handOvers, 1);
  EXPECT_EQ(armoury.record.tuto3, 20);
  EXPECT_EQ(armoury.record.hero[5].hp, 54);
  EXPECT_EQ(armoury.record.hero[5].attack, 11);
  EXPECT_EQ(armoury.record.res[1], 0);
}

TEST(UpgradeScreens, NoTapAreasOverlap) {
  for (const engine::Size size : {k4by3, k16by9, k20by9}) {
    const auto check = [](Player& player, const crew::UpgScreen& screen) {
      std::vector<engine::Rect> areas{screen.buySpot()};
      for (auto* icon : player.visible<crew::LevelIcon>()) areas.push_back(icon->bounds());
      for (auto* card : player.visible<crew::CardViking>()) areas.push_back(card->bounds());
      expectApartAndOnStage(player, areas);
    };
    Shipyard yard(afterTutorial(), size);
    check(yard.player, yard.screen);
    Armoury armoury(afterTutorial(), size);
    for (int type = 1; type <= shell::kVikingTypes; ++type) {
      armoury.player.tap(armoury.screen.card(type));
      check(armoury.player, armoury.screen);
    }
  }
}

}  // namespace
}  // namespace isles::test
