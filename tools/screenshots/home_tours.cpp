// The world map, the regions, taxes, riots and the week.

#include "realm/calls.h"
#include "realm/week.h"
#include "support/home.h"
#include "tours.h"

namespace isles::screenshots {
namespace {

using shell::Resource;
using test::Player;

constexpr int kDayBarGone = 30;

/// Every island up to `frontier` is ours, at all levels and yields, and a week is under way.
shell::Record realmUpTo(int frontier) {
  shell::Record record = test::afterTutorial();
  // `frontier` itself is included, and a frontier of 0 would capture nothing.
  for (int location = 1; location <= frontier; ++location) {
    test::capture(record, location);
    // The remainder keeps the level between 1 and `kTopIsleLevel`.
    record.isle(location).lev = 1 + location % shell::kTopIsleLevel;
    // Cycles through the resources 1 to 3: location 1 gets 2, location 2 gets 3, location 3 gets
    // 1, and so on.
    record.isle(location).sort = Resource{1 + location % 3};
  }
  record.res = {{12'480, 3'150, 860, 240}};
  record.day = 4;
  record.dayType1 = 3;
  record.dayType2 = 8;
  record.dayN1 = record.dayN2 = 10;
  return record;
}

// The player returned is replaced by the next launch on the same camera, so a tour that calls this
// again must take the new reference.
Player& atHome(Camera& camera, const shell::Record& saved, bool web = false) {
  Player& player = camera.launch(saved, web);
  test::goHome(player);
  return player;
}

// Moves the clock by 3,600,000 at one stroke, then plays 160 frames so that the game can react to
// the new time.
void waitForTaxes(Player& player) {
  player.host.clock.advance(60 * 60 * 1000);
  player.run(160);
}

void worldMap(Camera& camera) {
  atHome(camera, test::afterTutorial());
  camera.shoot("new");
  shell::Record growing = realmUpTo(38);
  growing.region[5].open = true;
  growing.addNextPieceOfMap = 5;
  atHome(camera, growing, true);
  camera.shootAfter(70, "growing-web");

  shell::Record whole = realmUpTo(shell::kIsles);
  whole.isle(14).riot = true;
  whole.pirateRegion = 6;
  Player& player = atHome(camera, whole);
  waitForTaxes(player);
  camera.shoot("whole");
  // The bag has to be on screen by now, as the result is dereferenced; keep this after the wait.
  player.tap(*player.image("taxBag"));
  camera.shootAfter(30, "taxes");
}

void region(Camera& camera, int number) {
  // The realm ends at the fifth island of this region, so the chart has both captured islands and
  // ones still to win.
  shell::Record saved = realmUpTo(shell::locationOf(number, 5));
  saved.isle(shell::locationOf(number, 2)).riot = true;
  saved.region[number].prize.items.fill(true);
  saved.pirateRegion = number;
  // Later regions share the highest level, `undeadPirates`, once their number passes it.
  saved.pirateLevel = std::min(number, shell::undeadPirates);
  Player& player = atHome(camera, saved);
  test::openRegion(player, number);
  camera.shootAfter(kDayBarGone, "chart");
  // Looks from the last slot downwards for an island with bosses, and settles for slot 6 if none
  // is found. It never goes down to slots 1 to 5, which `realmUpTo` has captured.
  int slot = shell::kIslesPerRegion;
  while (slot > 6 && shell::locBosses(shell::locationOf(number, slot)) == 0) --slot;
  test::tapPort(player, slot);
  camera.shootAfter(10, "island");
}

void management(Camera& camera) {
  shell::Record saved = realmUpTo(shell::kIslesPerRegion);
  saved.isle(3).riot = true;
  saved.res = {{0, 400, 500, 0}};
  Player& player = atHome(camera, saved);
  test::openRegion(player, 1);
  player.tap(realm::calls::kManagement);
  camera.shootAfter(kDayBarGone, "waiting");
  waitForTaxes(player);
  camera.shoot("ready");
}

void threats(Camera& camera) {
  shell::Record saved = realmUpTo(20);
  saved.dayGo = true;
  Player& player = camera.launch(saved);
  // The rolls belong to the launched game's host and must be set before it goes home, which is why
  // this tour does not use `atHome`.
  player.host.random.forced = {0.99, 0.25, 0, 0};
  test::goHome(player);
  camera.shootAfter(10, "riot-news");
  // Taps the button for as long as it is found, and stops once it is gone. With no such button at
  // the start, there is no tap at all.
  player.runUntil([&] {
    if (player.button(realm::calls::kYesRiot)) player.tap(realm::calls::kYesRiot);
    return !player.button(realm::calls::kYesRiot);
  });
  test::openRegion(player, 1);
  test::tapPort(player, 3);
  camera.shootAfter(kDayBarGone, "riot");
  player.tap(realm::calls::kBackR);
  player.tap(*player.image("pirateBoat1"));
  camera.shootAfter(10, "pirates");
}

void week(Camera& camera) {
  shell::Record saved = realmUpTo(25);
  saved.day = shell::kWeekOver;
  saved.dayGo = true;
  atHome(camera, saved);
  // Pictures come after 80, 160 and 240 frames: `week-turn01.png` to `week-turn03.png`.
  camera.film("turn", 3, 80);
}

}  // namespace

std::vector<Tour> homeTours() {
  std::vector<Tour> tours{
      {"map", worldMap}, {"management", management}, {"threats", threats}, {"week", week}};
  // Region tours go after the four above, numbered from 1, the same number that `region` receives.
  addSeries(tours, "region", shell::kRegions, region);
  return tours;
}

}  // namespace isles::screenshots
