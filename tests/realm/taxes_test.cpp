/*
 * Follows a tax from falling due, through its flight as icons, to the stored record. Due taxes are
 * collected from the world map, the region or management; the amount is in the record once the
 * icons have landed or something cuts the flight short. The tests move the fake clock and then run
 * frames, as both are needed for a tax to appear. The later ones restart, crash or break files in
 * mid-flight and check that the amount is credited once and not lost.
 */
#include <gmock/gmock.h>

#include "crew/calls.h"
#include "realm/calls.h"
#include "realm/economy.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::Resource;
using shell::SceneId;
using testing::ElementsAre;
using testing::HasSubstr;

/// At home, with two islands that pay 20 gold and 5 stuff every 220 seconds.
struct Taxes : testing::Test {
  static shell::Record twoIslands() {
    auto record = afterTutorial();
    capture(record, 1);
    capture(record, 2);
    // Level 2 brings the 20 gold, and the second island, still at level 1, the 5 stuff.
    record.isle(1).lev = 2;
    record.isle(2).sort = Resource::stuff;
    return record;
  }

  Taxes() { goHome(player); }

  void waitForTheTax() {
    // One second more than the 220 of the interval, because a tax is due only a whole second after
    // it.
    player.host.clock.advance(221'000);
    player.run(151);
  }
  void letThemLand() {
    player.runUntil([&] { return !house(player).taxesInTheAir(); }, 300);
  }
  void collectTheBag() {
    waitForTheTax();
    // A failure here leaves only this helper, and the test that called it goes on.
    ASSERT_TRUE(player.image("taxBag"));
    player.tap(*player.image("taxBag"));
  }
  int gold() { return player.record().amount(Resource::gold); }

  Player player{{.record = twoIslands()}};
};

TEST_F(Taxes, AreCollectedFromTheMapTheRegionAndManagement) {
  player.run(200);
  EXPECT_FALSE(player.image("taxBag"));
  collectTheBag();
  // The tap on the bag must not also open the region beneath it.
  EXPECT_FALSE(house(player).region());
  // Five icons for each of the two resources.
  EXPECT_EQ(player.visible<realm::GotResource>().size(), 10);
  EXPECT_EQ(gold(), 0);
  letThemLand();
  // The record started with 0 gold, 50 stuff and 50 food.
  EXPECT_THAT(player.record().res.items, ElementsAre(20, 55, 50, 0));
  EXPECT_TRUE(player.text("55"));

  openRegion(player, 1);
  EXPECT_FALSE(player.button(realm::calls::kCollectRegion));
  waitForTheTax();
  player.run();
  // Copied before the first tap, because the second one must land on the same spot even if the
  // button is gone. Gold at 40 rather than 60 shows that it paid nothing.
  const engine::Point collect = player.button(realm::calls::kCollectRegion)->zone().centre();
  player.tap(collect);
  player.tap(collect);
  letThemLand();
  EXPECT_EQ(gold(), 40);

  player.tap(realm::calls::kManagement);
  player.run();
  // Not yet due, so this tap must launch nothing.
  player.tap(realm::calls::kCollect);
  EXPECT_FALSE(house(player).taxesInTheAir());
  waitForTheTax();
  EXPECT_TRUE(player.text("ready"));
  player.tap(realm::calls::kCollect);
  player.tap(realm::calls::kCollect);
  letThemLand();
  EXPECT_EQ(gold(), 60);
  EXPECT_FALSE(player.text("ready"));
}

TEST_F(Taxes, AreNotPaidAgainByTheButtonBehindManagement) {
  openRegion(player, 1);
  waitForTheTax();
  player.tap(realm::calls::kManagement);
  player.run();
  player.tap(realm::calls::kCollect);
  player.tap(realm::calls::kManagement);
  // The region's own button had a tax ready before management opened. Had it kept that state, the
  // gold would be 40.
  player.tap(house(player).region()->collect.zone().centre());
  letThemLand();
  EXPECT_EQ(gold(), 20);
}

TEST_F(Taxes, AreNotWatchedDuringManagementButAtOnceOnLeavingARegion) {
  openRegion(player, 1);
  player.run(10);
  player.tap(realm::calls::kManagement);
  waitForTheTax();
  player.tap(crew::calls::kBack);
  player.run();
  // Neither the wait in management nor the first frame back in the region has marked the tax as
  // due; leaving the region does.
  EXPECT_FALSE(player.record().region[1].tax);
  player.tap(crew::calls::kBack);
  player.run();
  EXPECT_TRUE(player.image("taxBag"));
}

TEST_F(Taxes, FallDueWhileTheGameIsClosed) {
  player.restart();
  // Time passes between two starts, so the tax must be reckoned from the stored time and not from
  // frames played.
  player.host.clock.advance(221'000);
  player.restart();
  goHome(player);
  player.run();
  EXPECT_TRUE(player.image("taxBag"));
}

TEST(TimersOfAClockThatRanAhead, RunFromTheTrueClock) {
  constexpr double kTenYears = 10 * 365.25 * 24 * 3600 * 1000;
  auto record = Taxes::twoIslands();
  // A new fake clock shows the same time as the one that the player will start with.
  const double now = FakeClock().wallTime();
  record.region[1].time = now + kTenYears;
  record.pirateTime = now + kTenYears;
  record.pirateRegion = 0;
  // A bad card puts the next tax off by a tenth, which a restart keeps.
  record.region[2].time = now + 100.0 * record.region[2].taxTime;
  Player player({.record = record});
  // Times ten years ahead are pulled back to the present at the start, or neither tax nor pirates
  // would come for ten years.
  EXPECT_EQ(player.record().region[1].time, now);
  EXPECT_EQ(player.record().pirateTime, now);
  EXPECT_EQ(player.record().region[2].time, record.region[2].time);

  goHome(player);
  player.host.clock.advance(221'000);
  player.run(151);
  EXPECT_TRUE(player.image("taxBag"));
}

TEST(TimersOfAClockThatRanAhead, AreNotThoseOfAClockSetBackByALittle) {
  const double now = FakeClock().wallTime();
  // Up to half a minute ahead counts as an ordinary correction of the clock, and the stored times
  // stay as they are.
  for (const double ahead : {0.0, 1.0, 2'000.0, 30'000.0}) {
    SCOPED_TRACE(testing::Message() << "the clock stood " << ahead << " ms ahead");
    auto record = Taxes::twoIslands();
    // The strongest bad card on the taxes' interval.
    record.dayType1 = 1;
    record.dayType2 = static_cast<int>(shell::WeekCard::taxInterval);
    record.dayBonus[record.dayType1] = shell::loweredBy(shell::kStrongestCard);
    record.dayBonus[record.dayType2] = shell::loweredBy(-shell::kStrongestCard);
    realm::collectTax(record, 1, now + ahead);
    // The pirates have just been beaten.
    record.pirateTime = now + ahead;
    record.pirateRegion = 0;
    Player player({.record = record});
    EXPECT_EQ(player.record().region[1].time, record.region[1].time);
    EXPECT_EQ(player.record().pirateTime, record.pirateTime);
  }
}

TEST_F(Taxes, TheRemainderOfTheFiveIconsIsNotPaid) {
  // 20 gold become 22, and five icons of 4 each carry 20; the other 2 are dropped.
  player.record().dayBonus[3] = 1.1;
  collectTheBag();
  letThemLand();
  EXPECT_EQ(gold(), 20);
}

TEST_F(Taxes, InTheAirAreCreditedExactlyOnceHoweverTheFlightEnds) {
  const std::function<void()> interruptions[] = {[&] {
                                                   player.restart();
                                                   goHome(player);
                                                 },
                                                 [&] { player.jumpTo(SceneId::house); },
                                                 [&] {
                                                   player.main().deactivate();
                                                   // The flight is settled and written on deactivation,
                                                   // since the game may never be activated again.
                                                   EXPECT_EQ(player.storedRecord().res,
                                                             player.record().res);
                                                   player.main().activate();
                                                 }};
  for (const auto& interrupt : interruptions) {
    // Interrupts at 15 moments, from the launch to frame 112, so that icons are met at different
    // stages of the flight.
    for (int frames = 0; frames < 120; frames += 8) {
      // Gold adds up over the rounds, so each one is measured against its own start.
      const int before = gold();
      collectTheBag();
      player.run(frames);
      interrupt();
      letThemLand();
      ASSERT_EQ(gold(), before + 20) << "after " << frames << " frames";
    }
  }
}

// Labels: saving
TEST_F(Taxes, InTheAirAreStoredWithAPurchase) {
  collectTheBag();
  // The save must count the icons still in flight, because the crash leaves nothing but what was
  // stored.
  player.app().to_save_data();
  player.crashAndRestart();
  EXPECT_EQ(gold(), 20);
}

// Labels: saving
TEST(BrokenFiles, EndTheGameOnlyOnceWhatWasEarnedIsStored) {
  struct Case {
    const char* file;
    std::function<void(Player&)> meet;
  };
  const auto leave = [](Player& player) {
    // Waits for the landing first, so that the gold is already in the record when the broken file
    // is met.
    player.runUntil([&] { return !house(player).taxesInTheAir(); }, 300);
    openRegion(player, 1);
  };
  const Case cases[] = {
      // Between two frames, while the tax is in the air.
      {"head/hd/atlas_upgV.png", [](Player& player) { player.tap(realm::calls::kUpgV); }},
      // While the world map opens a region.
      {"layouts/region1.json", [&](Player& player) { leave(player); }},
      // In the middle of the tap that leaves the home screen.
      {"poses/horn.pose",
       [&](Player& player) {
         leave(player);
         tapPort(player, 3);
         tapPort(player, 3);
         player.tap(realm::calls::kBattle);
       }},
  };
  for (const auto& [file, meet] : cases) {
    Player player{{.record = Taxes::twoIslands()}};
    goHome(player);
    player.host.clock.advance(221'000);
    player.run(151);
    player.tap(*player.image("taxBag"));
    // Food serves as a witness: it is found in the stored record only if the whole record was
    // saved on the way out.
    player.record().region[1].taxType = Resource::food;  // Changed in play, and not yet stored.
    // Broken for both the graphics and the file system, so that one loop serves pictures and data
    // files alike.
    player.host.graphics.broken.insert(file);
    player.host.files.broken.insert(file);
    try {
      meet(player);
      // Some files are met only in a later frame, hence the frames before the case counts as
      // failed.
      player.run(60);
      ADD_FAILURE() << file << " is never met";
    } catch (const engine::AssetError& error) {
      EXPECT_THAT(error.what(), HasSubstr(file));
    }
    const shell::Record stored = player.storedRecord();
    EXPECT_EQ(stored.amount(Resource::gold), 20) << file;
    EXPECT_EQ(stored.region[1].taxType, Resource::food) << file;
  }
}

TEST_F(Taxes, InTheAirKeepThePlayerAtHome) {
  collectTheBag();
  // Must not lead to the menu, or the region could not be opened next.
  player.tap(crew::calls::kBack);
  openRegion(player, 1);
  tapPort(player, 3);
  tapPort(player, 3);
  // Both ways of sailing, the second tap on the port and the battle button, are held back while
  // icons fly. The choice survives, so after the landing the same button sails at once.
  player.tap(realm::calls::kBattle);
  letThemLand();
  player.tap(realm::calls::kBattle);
  EXPECT_EQ(player.app().sceneId(), SceneId::boat);
}

}  // namespace

}  // namespace isles::test
