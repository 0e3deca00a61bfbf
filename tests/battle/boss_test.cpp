/*
 * Stages fights on the islands with bosses and checks what each boss deals, how long it rests,
 * whom it calls in and what its fall or the crew's defeat leaves behind. A test sets up a fight
 * for a crew and a location, bends it with helpers such as disarm and slay, and then runs frames
 * until a condition holds. Many expected values are exact frame counts and sums, so they depend on
 * the bosses' animations and reloads.
 */
#include "battle/skirmish.h"

namespace isles::battle {
namespace {

using testing::ElementsAre;

using Bosses = Skirmish;

TEST_F(Bosses, EachBossDealsItsDoubledStrikesInOneCycle) {
  const struct {
    // Each window has to hold exactly one cycle. For location 89 the damage is 288 + 352 = 640.
    int location, frames, damage;
  } cases[] = {{77, 300, 3 * 5 * 10}, {37, 300, 4 * 10 * 8}, {49, 220, 2 * 10 * 18},
               {59, 300, 20 * 10},    {68, 280, 4 * 5 * 12}, {89, 340, 6 * 3 * 16 + 11 * 32}};
  for (const auto& c : cases) {
    fight({5}, c.location);
    disarm(game->foes);
    player.run(c.frames);
    EXPECT_EQ(wounds(game->crew), c.damage) << c.location;
  }
}

TEST_F(Bosses, TheReaperCallsSkeletonsTwiceAndNoMore) {
  fight({5}, 68);
  player.runUntil([&] { return game->foes.size() > 8; });
  EXPECT_EQ(game->foes.size(), 15);
  player.run(3000);
  // The second call adds 14 to the 15 there were; the 3000 frames leave time for a third, which
  // must not come.
  EXPECT_EQ(game->foes.size(), 29);
}

TEST_F(Bosses, TheCommanderJoinsOnlyOnceHisEscortHasFallen) {
  fight({2, 4, 5}, 59);
  for (Foe* escort : game->foes) escort->hp = 1;
  test::useSkills(player);
  player.runUntil([&] { return game->foes.size() == 7; });
  player.run(300);
  EXPECT_EQ(heard("epicWon"), 0);
  // The escort fills indexes 0 to 5, so the seventh foe is the commander.
  game->foes[6].hp = 1;
  player.runUntil([&] { return heard("epicWon") == 1; });
  EXPECT_THAT(game->take.amounts, ElementsAre(17000 + 6 * 10, 6000, 2000, 100));
}

TEST_F(Bosses, ABossTakesItsMissilesWithIt) {
  fight({5}, 89);
  player.runUntil([&] { return player.visible<Missile>().size() > 5; });
  slay(game->foes[0]);
  player.run();
  EXPECT_TRUE(player.visible<Missile>().empty());
}

TEST_F(Bosses, EachRestsForItsFrames) {
  const struct {
    int location;
    std::vector<int> rests;
  } cases[] = {
      {37, {61, 61}}, {49, {71, 32 + 39}}, {59, {121, 121}}, {68, {91, 91}}, {89, {71, 8, 71}}};
  for (const auto& c : cases) {
    fight({5}, c.location);
    const units::Boss& boss = *player.visible<units::Boss>().at(0);
    for (const int rest : c.rests) {
      // The first rest is counted from the start of the fight, the others from the frame on which
      // the boss went idle again.
      EXPECT_EQ(player.runUntil([&] { return boss.ani() != Ani::idle; }), rest) << c.location;
      player.runUntil([&] { return boss.ani() == Ani::idle; });
    }
  }
}

TEST_F(Bosses, TheTotemLosesOneFaceAFrameAndFiresFromThoseLeft) {
  fight({5}, 77);
  disarm(game->crew);
  units::Boss& totem = *player.visible<units::Boss>().at(0);
  // Each pause runs from the end of one missile to the start of the next.
  const auto pausesAfterShots = [&] {
    std::vector<int> pauses;
    player.runUntil([&] { return totem.missile; });
    while (pauses.size() < 3) {
      player.runUntil([&] { return !totem.missile; });
      pauses.push_back(player.runUntil([&] { return totem.missile; }));
    }
    return pauses;
  };
  EXPECT_THAT(pausesAfterShots(), ElementsAre(52, 52, 11 + 52));
  totem.hp = totem.hp2 / 4;
  // Health falls far enough for two faces at once, yet they go in two successive frames.
  for (const int stage : {2, 3}) {
    player.run();
    EXPECT_EQ(totem.totemHead, stage);
  }
  EXPECT_THAT(pausesAfterShots(), testing::Each(11 + 52));
}

TEST_F(Bosses, ASkeletonThatIsFallingAtTheReapersCallStaysDown) {
  fight({5}, 68);
  player.runUntil([&] { return heard("GhostSnd") == 3; });
  player.runUntil([&] { return game->foes[0].step == 27; });
  Foe& skeleton = game->foes[1];
  slay(skeleton);
  while (skeleton.exist) {
    player.run();
    disarm(game->foes, 2);  // No other attack holds its reload up.
    ASSERT_EQ(skeleton.ani(), Ani::dead);
  }
  // Shows that the second call came during the fall; without it the loop would have tested
  // nothing.
  EXPECT_EQ(game->foes.size(), 29);
}

TEST_F(Bosses, ADefeatSetsTheBossIdleUnlessItHasFallenToo) {
  for (const bool fallen : {false, true}) {
    fight({5}, 49);
    Foe& giant = game->foes[0];
    player.runUntil([&] { return giant.ani() == Ani::shot; });
    slay(game->crew[0]);
    if (fallen) slay(giant);
    player.runUntil([&] { return !game->crew[0].exist; });
    EXPECT_EQ(giant.ani(), fallen ? Ani::dead : Ani::idle);
    player.run(300);
    EXPECT_TRUE(player.image("tab_defeat_mc"));
    // Nothing is taken, even where the boss fell as well.
    EXPECT_EQ(game->take, Take{});
  }
}

TEST(BossIslands, TheCommandersEscortStopsOnItsOwnSideOfAnyStage) {
  for (const engine::Size screen : {test::k4by3, test::k16by9, test::k20by9}) {
    test::Player player({.record = test::afterTutorial(), .screen = screen});
    test::putCrewOnDeck(player.record(), 1, 1, 1000);
    const Game& game = test::setSail(player, 59);
    player.runUntil([&] { return game.world_battle_mode; });
    const double commander = player.visible<units::Boss>().at(0)->skin.x;
    EXPECT_GT(game.foes[0].skin.x, player.app().centre().x) << screen.width;
    EXPECT_LT(game.foes[0].skin.x, commander) << screen.width;
  }
}

}  // namespace
}  // namespace isles::battle
