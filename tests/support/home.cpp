/*
 * Drives the home screen by taps, and marks islands as won directly in a record. goHome() comes
 * first, then openRegion(), then tapPort(): the last two go through house(), which throws on any
 * other screen.
 */
#include "support/home.h"

#include "realm/map_slots.h"
#include "shell/calls.h"

namespace isles::test {

realm::House& house(Player& player) {
  auto* scene = dynamic_cast<realm::House*>(player.app().scene());
  if (!scene) throw std::logic_error("the home screen is not up");
  return *scene;
}

void goHome(Player& player) {
  player.tap(shell::calls::kPlay);
  player.waitFor(shell::SceneId::house);
}

realm::Region& openRegion(Player& player, int region) {
  const engine::Point piece = realm::mapSlotOf(region).on(player.app().constants());
  player.tap(shell::xy(piece.x - 40, piece.y));
  player.runUntil([&] { return house(player).region(); }, 60);
  return *house(player).region();
}

void tapPort(Player& player, int slot) {
  const realm::Region* region = house(player).region();
  if (!region) throw std::logic_error("no region is open");
  // `slot` is an index into the chart's ports, from 0.
  player.tap(region->chart.ports()[slot]->zone.centre());
}

// Call it once for each island: a second call would raise the counts and the tax time again.
void capture(shell::Record& record, int location) {
  shell::RegionRecord& region = record.region[shell::regionOf(location)];
  record.isle(location).captured = region.open = region.taxCan = true;
  ++record.capturedIslands;
  ++region.nOf;
  region.taxTime += 10;
}

}  // namespace isles::test
