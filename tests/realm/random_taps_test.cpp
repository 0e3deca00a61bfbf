#include <random>

#include <gtest/gtest.h>

#include "support/home.h"

namespace isles::test {
namespace {

using shell::SceneId;

/// Some of everything, in every region.
shell::Record busyRealm() {
  auto record = afterTutorial();
  record.res = {{5000, 5000, 5000, 0}};
  record.day = 6;  // Random taps seldom lead out to sea, and a week is to turn.
  for (int location = 1; location <= shell::kIsles; ++location) {
    if (shell::slotOf(location) <= 8) capture(record, location);
  }
  for (shell::RegionRecord& region : record.region) std::ranges::fill(region.prize, true);
  return record;
}

TEST(Home, SurvivesRandomTapsAndKeepsARecordThatLoads) {
  for (const bool web : {false, true}) {
    Player player(
        {.record = busyRealm(), .screen = k4by3, .web = web, .interstitials = Advert::watched});
    goHome(player);
    std::mt19937 dice(1);
    for (int taps = 0; taps < 6000; ++taps) {
      const unsigned x = dice() % 3 == 0 ? 48 : dice() % 640;
      player.tap(shell::xy(x, dice() % 480));
      player.run(static_cast<int>(dice() % 3));  // Often none: two fingers within one frame.
      player.host.clock.advance(1000);
      if (player.app().sceneId() == SceneId::house) continue;

      // Whatever door the tap found, come back as if from a voyage.
      player.runUntil([&] { return player.app().scene(); });
      ++player.record().day;
      player.record().dayGo = player.app().handover.fromBoat = player.app().handover.fromGame =
          true;
      player.jumpTo(SceneId::house);
      ASSERT_NO_THROW(shell::Record::fromValues(player.record().toValues()));
    }
    EXPECT_NE(player.record().dayType1, 0);
  }
}

}  // namespace
}  // namespace isles::test
