// The departure screen and the two upgrade screens.

#include "crew/calls.h"
#include "crew/upg_boat.h"
#include "crew/upg_viking.h"
#include "realm/calls.h"
#include "support/departure.h"
#include "support/home.h"
#include "support/sailing.h"
#include "tours.h"

namespace isles::screenshots {
namespace {

using test::Player;

void departure(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  test::openBoat(player);
  camera.shootAfter(40, "recruits");

  // This refers to the running game's own record, so the edits below add up from picture to
  // picture instead of starting afresh.
  shell::Record& record = player.record();
  record.maxArmy = shell::kDeckSlots;
  for (shell::HeroRecord& hero : record.hero) hero.nOf = 12;
  test::openBoat(player, {.location = 60});
  camera.shootAfter(200, "no-food");
  record.freeRuns = 3;
  test::openBoat(player, {.pirateBattle = true});
  player.tap(crew::calls::kAuto);
  camera.shootAfter(200, "pirates");
  for (shell::HeroRecord& hero : record.hero) hero.gold = true;
  test::openBoat(player, {.location = 25});
  camera.shootAfter(200, "golden");
}

// `Screen` cannot be deduced from the arguments, so callers name it. The result refers to an
// object held outside this function, and is good only while that screen lives.
template <class Screen>
const Screen& openUpgrades(Player& player, shell::CallName button) {
  player.record().res = {{1'250, 640, 300, 180}};
  test::goHome(player);
  player.tap(button);
  // The tap alone may not have brought the screen up yet. Waiting for a visible one is what makes
  // `front()` valid on the next line.
  player.runUntil([&] { return !player.visible<Screen>().empty(); });
  return *player.visible<Screen>().front();
}

void vikingUpgrades(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  const auto& screen = openUpgrades<crew::UpgViking>(player, realm::calls::kUpgV);
  camera.shoot("opened");
  for (int item = 1; item <= crew::kVikingItems; ++item) {
    // Items numbered above `kVikingTypes` have no card of their own here, so they are reached from
    // the last card.
    player.tap(screen.card(std::min(item, shell::kVikingTypes)));
    player.tap(screen.icon(crew::VikingItem{item}));
    camera.shoot(numbered("item", item));
  }
}

void boatUpgrades(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  // Both edits to the record come before the screen opens, so the "opened" picture already has
  // them.
  test::armBoat(player.record(), 2);
  player.record().boatLevelOf.items.fill(1);
  const auto& screen = openUpgrades<crew::UpgBoat>(player, realm::calls::kUpgB);
  camera.shoot("opened");
  for (int item = 1; item <= crew::kBoatItems; ++item) {
    player.tap(screen.icon(crew::BoatItem{item}));
    camera.shoot(numbered("item", item));
  }
}

}  // namespace

// The names also become the start of the file names: the third item of the boat tour is saved as
// `upgrade-boat-item03.png`.
std::vector<Tour> crewTours() {
  return {{"departure", departure},
          {"upgrade-vikings", vikingUpgrades},
          {"upgrade-boat", boatUpgrades}};
}

}  // namespace isles::screenshots
