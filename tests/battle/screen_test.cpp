// What lies around the fights: hints, the pause, adverts, awards and the panels at the end.

#include "battle/calls.h"
#include "battle/skirmish.h"
#include "shell/calls.h"

namespace isles::battle {
namespace {

using shell::Hint;
using test::Advert;

class BattleScreen : public Skirmish {
 protected:
  /// Plays a voyage with a strong crew until it meets an award of that kind.
  Awards& meet(AwardKind kind, int location) {
    // Which award turns up varies from voyage to voyage, so the search sails up to 50 times and
    // looks at the field after every ten frames. The house button marks the end of a fight in
    // which the wanted award did not come.
    for (int voyage = 0; voyage < 50; ++voyage) {
      test::putCrewOnDeck(record, 12, 500, kTough);
      game = &test::setSail(player, location);
      while (!player.button(battle::calls::kHouse)) {
        player.run(10);
        const auto awards = player.visible<Awards>();
        if (!awards.empty() && awards[0]->type == kind) return *awards[0];
      }
      // The fight that just ended may have captured the island. Taking the mark back lets the next
      // voyage start from the same state.
      record.isle(location).captured = false;
    }
    throw std::logic_error("the award never comes");
  }

  const shell::Tutorial& awaitHint() {
    player.runUntil([&] { return !player.visible<shell::Tutorial>().empty(); });
    return *player.visible<shell::Tutorial>()[0];
  }
};

TEST_F(BattleScreen, TheFirstBattleWaitsAtEachHintAndPaysAFixedTake) {
  record.tuto4 = record.tutoEnd = record.tutoRes = 1;
  sail({1, 1, 5, 5, 5});
  EXPECT_FALSE(player.button(battle::calls::kPause));
  EXPECT_TRUE(player.visible<AbyBoat>().empty());
  for (const Hint expected : {Hint::useVikingSkill, Hint::useSecondSkill, Hint::useBoatSkill}) {
    const shell::Tutorial& hint = awaitHint();
    ASSERT_EQ(hint.type, expected);
    // The centre of the stage is not where the hint points, so the tap there must not release the
    // battle: crew member 0 keeps his step for seven frames. The tap at the fingertip then lets
    // the fight run on to the next hint.
    const int step = game->crew[0].step;
    player.tap(player.app().centre());
    player.run(7);
    EXPECT_EQ(game->crew[0].step, step);
    player.tap(hint.fingertip());
  }
  ASSERT_TRUE(test::fightToTheEnd(player));
  EXPECT_FALSE(player.button(battle::calls::kGold));
  EXPECT_EQ(record.amount(Resource::gold), 100);
  EXPECT_EQ(record.amount(Resource::stuff), 50 + 50);
  EXPECT_EQ(record.tuto4, 2);
}

TEST_F(BattleScreen, ThePauseFreezesTheFieldAndItsQuestionBlocksTheOtherButtons) {
  fight({1, 2, 3});
  player.run(40);
  player.tap(battle::calls::kPause);
  const int step = game->crew[2].step;
  // The skill is tapped during the pause, and kBack2 while the question opened by kFlag stands.
  // Had kBack2 resumed the fight, the step would have moved within the 100 frames.
  player.tap(*game->skills.abyOf(1));
  player.tap(battle::calls::kFlag);
  player.tap(battle::calls::kBack2);
  player.run(100);
  EXPECT_EQ(game->crew[2].step, step);
  EXPECT_EQ(player.host.mixer.heard("Music_battle"), 0);
  player.tap(shell::calls::kNoPause);
  player.tap(battle::calls::kBack2);
  player.run(5);
  EXPECT_NE(game->crew[2].step, step);
  EXPECT_GT(player.host.mixer.heard("Music_battle"), 0);
  // Still ready after the fight has resumed, so the tap made during the pause was dropped and not
  // kept for later.
  EXPECT_TRUE(game->skills.abyOf(1)->is(Aby::State::ready));
}

TEST(BattleAdverts, EveryThirdBattleWaitsForAnInterstitial) {
  test::Player player({.record = test::afterTutorial(), .interstitials = Advert::watched});
  for (int battle = 1; battle <= 6; ++battle) {
    test::putCrewOnDeck(player.record(), 1, 1, 1);
    const Viking& viking = test::setSail(player, 1).crew[0];
    const double x = viking.skin.x;
    player.run();
    // One frame is enough for the viking to move unless an advert holds the battle, as at battles
    // 3 and 6. The count of adverts shown therefore runs 0, 0, 1, 1, 2, 2.
    EXPECT_EQ(viking.skin.x == x, battle % 3 == 0);
    player.runUntil([&] { return viking.skin.x > x; });
    EXPECT_EQ(player.host.interstitials.shown, battle / 3);
  }
}

TEST_F(BattleScreen, OnlyAWatchedVideoDoublesThePaymentAndOnlyOnce) {
  sail({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(test::fightToTheEnd(player));
  const int paid = record.amount(Resource::gold);
  // A press that is released over another button must trigger neither of them, or the panel would
  // be gone before the next tap on kGold.
  player.press(player.button(battle::calls::kGold)->zone().centre());
  player.release(player.button(battle::calls::kHouse)->zone().centre());
  player.host.videos.outcome = Advert::skipped;
  player.tap(battle::calls::kGold);
  player.run(100);
  EXPECT_EQ(record.amount(Resource::gold), paid);

  player.host.videos.outcome = Advert::watched;
  player.tap(battle::calls::kGold);
  player.runUntil([&] { return player.button(battle::calls::kHouse); });
  player.run(5);
  player.tap(battle::calls::kHouse);  // Too early to leave.
  game->settle();                     // The game might be closing now.
  // The second payment is complete although the early tap and settle() cut in on it. The 150
  // frames that follow must not add it again.
  EXPECT_EQ(record.amount(Resource::gold), 2 * paid);
  player.run(150);
  EXPECT_EQ(record.amount(Resource::gold), 2 * paid);
  EXPECT_TRUE(player.text(std::to_string(2 * paid)));
  EXPECT_FALSE(player.button(battle::calls::kGold));
}

TEST_F(BattleScreen, FreedCaptivesJoinTheCrewAndComeHome) {
  const int crew = 12 + static_cast<int>(meet(AwardKind::cage, 55).captives().size());
  EXPECT_EQ(crew, 19);
  // The pools are emptied in mid-voyage, so whatever they hold after the fight came home from it:
  // the 12 who sailed and 7 captives.
  for (shell::HeroRecord& hero : record.hero) hero.nOf = 0;
  ASSERT_TRUE(test::fightToTheEnd(player));
  int home = 0;
  for (const shell::HeroRecord& hero : record.hero) home += hero.nOf;
  EXPECT_EQ(home, crew);
}

TEST_F(BattleScreen, TheNewMapComesBeforeThePremiumChest) {
  meet(AwardKind::islandChest, 39);
  ASSERT_TRUE(test::fightToTheEnd(player));
  player.tap(battle::calls::kHouse);
  player.runUntil([&] { return player.image("world_map3_mc"); });
  player.tap(battle::calls::kFromAdd);
  // A copy, because record is a reference and changes when the chest opens. The panel must show
  // the difference for each resource, so one that gained nothing reads +0.
  const Record before = record;
  player.tap(*player.image("chestBig_0001"));
  player.runUntil([&] { return player.button(battle::calls::kHouse3); });
  player.run(60);
  for (const Resource kind : kResources) {
    EXPECT_TRUE(player.text('+' + std::to_string(record.amount(kind) - before.amount(kind))));
  }
  test::leaveBattle(player);
  EXPECT_EQ(player.app().sceneId(), shell::SceneId::house);
}

TEST(BattleWeb, TheResultOffersNoVideo) {
  test::Player player({.record = test::afterTutorial(), .web = true});
  test::putCrewOnDeck(player.record(), 1, 1, 1);
  test::setSail(player, 1);
  // A crew of one with the lowest strength loses, so the panel examined is the one after a defeat.
  ASSERT_FALSE(test::fightToTheEnd(player));
  EXPECT_FALSE(player.button(battle::calls::kGold));
}

}  // namespace
}  // namespace isles::battle
