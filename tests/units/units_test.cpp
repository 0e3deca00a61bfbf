/*
 * Runs vikings and enemies through their animations, stuns, shots and stats, and checks the tables
 * of islands, enemies, prices and awards. The fixture's units draw on one player, whose record
 * supplies gold and card bonuses and whose random draws can be forced. A test therefore sets the
 * record or the draws before it makes the unit or calls the method that reads them. The tests of
 * the tables need no units and do without the fixture.
 */
#include <gmock/gmock.h>

#include "support/player.h"
#include "units/boss.h"
#include "units/info_enemy.h"
#include "units/info_location.h"
#include "units/viking.h"

namespace isles::units {
namespace {

using testing::ElementsAre;

class Units : public testing::Test {
 protected:
  Viking& viking(int type) { return layer.add<Viking>(player.app(), poses, type); }
  Enemy& enemy(int skin, int pos = 1) {
    return layer.add<Enemy>(player.app(), poses, EnemyOrder{skin, 30, 23}, engine::Point{400, 200},
                            pos);
  }

  // The order of these three matters: the pose library is built from the player's files, and the
  // layer with its units is destroyed first, while the poses and the player still exist.
  test::Player player{{.record = test::afterTutorial()}};
  PoseLibrary poses{player.host.files};
  engine::Container layer;
};

TEST_F(Units, ThePlayerShowsAStepEverySecondCall) {
  Viking& unit = viking(1);
  unit.set_ani(Ani::jump);  // Five steps.
  std::vector<int> steps;
  while (!unit.isCompleted) {
    unit.do_animation();
    steps.push_back(unit.step);
  }
  // The step moves on at calls 1, 3, 5 and 7. The ninth call finds no step left, stays on step 4
  // and marks the animation as completed, which ends the loop.
  EXPECT_THAT(steps, ElementsAre(1, 1, 2, 2, 3, 3, 4, 4, 4));
  // 5 is the index of the head among the figure's parts.
  EXPECT_EQ(unit.part("head").y, unit.figure().table(Ani::jump).at(4)[5].ty);

  unit.set_ani(Ani::run);  // Eighteen steps.
  // The odd calls up to 37 move the step on 19 times, and 19 steps round a loop of 18 end on step
  // 1. A looping animation never counts as completed, and the flag left by the jump must be gone.
  for (int call = 0; call < 37; ++call) unit.do_animation();
  EXPECT_EQ(unit.step, 1);
  EXPECT_FALSE(unit.isCompleted);
}

TEST_F(Units, VikingStatsFollowUpgradesGearAndCards) {
  // Each row holds attack, hp and abyOneShot without gold, then attack and hp with it. Gold must
  // leave abyOneShot alone.
  const std::array<std::array<int, 5>, 6> rows{{{10, 50, 15, 12, 60},
                                                {8, 42, 3, 9, 50},
                                                {7, 53, 11, 8, 63},
                                                {12, 42, 10, 14, 50},
                                                {10, 52, 14, 12, 62},
                                                {14, 45, 22, 16, 54}}};
  // The gold is set in a copy, so the player's own record stays plain for the check of the cards
  // below.
  shell::Record record = player.record();
  for (int type = 1; type <= 6; ++type) {
    const VikingStats plain = vikingStats(record, type);
    record.hero[type].gold = true;
    const VikingStats golden = vikingStats(record, type);
    EXPECT_EQ((std::array{plain.attack, plain.hp, plain.abyOneShot, golden.attack, golden.hp}),
              rows[type - 1]);
    EXPECT_EQ(golden.abyOneShot, plain.abyOneShot);
  }
  player.record().dayBonus[8] = 1.1;
  player.record().dayBonus[9] = 1.05;
  // The plain 14 and 22 of type 6 become 15.4 and 24.2 with the 1.1 card, and the fractions are
  // cut off. The 1.26 is 1.2 times the other card's 1.05.
  EXPECT_THAT(vikingStats(player.record(), 6),
              testing::FieldsAre(15, 45, 24, testing::DoubleEq(1.26), 2));
}

TEST_F(Units, AStunKnocksBackUnlessTheUnitIsBusyOrHeavy) {
  Viking& attacker = viking(1);
  // A unit in the middle of its attack takes damage but refuses the stun and keeps its animation.
  // The enemy of skin 7 refuses even when it is idle.
  attacker.attack_f({}, 0);
  attacker.set_damage();
  EXPECT_FALSE(attacker.set_stun());
  EXPECT_EQ(attacker.ani(), Ani::attack);
  EXPECT_FALSE(enemy(7).set_stun());

  for (UnitBase* unit : std::initializer_list<UnitBase*>{&viking(1), &enemy(1)}) {
    // The draws are forced anew for each unit, so both are knocked back by the same amount.
    player.host.random.forced = {0.5, 0.75, 0.99};
    ASSERT_TRUE(unit->set_stun());
    const engine::Point from = unit->skin.position();
    // The way to that point is about 158.1 long, so the shift is 9 * 150 / 158.1 = 8.54 across and
    // 9 * 50 / 158.1 = 2.85 down. Vikings go the opposite way to enemies.
    unit->stun_f();  // Nine pixels towards a point 150 away and 50 aside.
    EXPECT_NEAR(unit->skin.x - from.x, unit->isEnemy ? 8.54 : -8.54, 0.01);
    EXPECT_NEAR(unit->skin.y - from.y, unit->isEnemy ? 2.85 : -2.85, 0.01);
    const int withStars = unit->skin.numChildren();
    unit->dead_f();
    // Death takes the stars off the skin, and a dead unit can't be stunned again.
    EXPECT_FALSE(unit->set_stun());
    EXPECT_EQ(unit->skin.numChildren(), withStars - 1);
    EXPECT_FALSE(unit->part("s").visible);
  }
}

TEST_F(Units, EnemyAttackTakesItsOwnCardBeforeAHeavyOneSharesIt) {
  player.record().dayBonus[14] = 0.9;
  player.record().dayBonus[15] = 1.1;
  // The orders carry 23, which gives 20.7 with the 0.9 card and 25.3 with the 1.1 card. Both
  // results drop the fraction.
  EXPECT_EQ(enemy(1).attack, 20);
  EXPECT_EQ(enemy(36).attack, 25);
  EXPECT_EQ(enemy(14).attack, 4);
}

TEST_F(Units, OnlyOrdinaryEnemiesBehindTheFrontSleepOrStandBack) {
  using Start = Foe::Start;
  // The draws lie close to the limits: behind the front, 0.325 still keeps an enemy in place and
  // 0.335 puts it to sleep. Standing back moves it 100 along x. The last three cases stay in place
  // because of their position or skin.
  const struct {
    int skin, pos;
    double draw;
    Start start;
    double x;
  } cases[] = {{1, 2, 0.325, Start::inPlace, 1000},      {1, 2, 0.335, Start::asleep, 1000},
               {1, 2, 0.655, Start::standingBack, 1100}, {1, 1, 0.5, Start::inPlace, 1000},
               {14, 2, 0.5, Start::inPlace, 1000},       {52, 2, 0.9, Start::inPlace, 1000}};
  for (const auto& c : cases) {
    // Where an enemy starts is settled while it is being made, so the draws have to be ready
    // before that.
    player.host.random.forced = {c.draw, 0.5};
    const Enemy& unit = enemy(c.skin, c.pos);
    EXPECT_EQ(unit.status, c.start) << c.skin << ' ' << c.draw;
    EXPECT_EQ(unit.skin.x, c.x);
  }
}

TEST_F(Units, EverySkinAndGearHasItsPicturesAndMissiles) {
  for (int skin = 1; skin <= kEnemySkins; ++skin) {
    Enemy& unit = enemy(skin);
    if (unit.attack_type == AttackType::arrow || unit.attack_type == AttackType::magic)
      unit.shoot();
    // One child must remain for every skin, whether or not the unit has just shot.
    unit.remove_all();
    EXPECT_EQ(unit.numChildren(), 1);
  }
  for (const bool gold : {false, true}) {
    for (int type = 1; type <= 6; ++type) {
      // The gold is set before the viking is made, because the pictures are checked straight
      // after.
      player.record().hero[type].gold = gold;
      // The comparison works both ways: a plain viking must not wear a golden head either.
      EXPECT_EQ(viking(type).part("head").picture().name.starts_with("vikingGold"), gold);
    }
  }
}

TEST_F(Units, AThrownWeaponLeavesTheHandAndIsGoldenButForTheCask) {
  // The axe fighter throws twice, and the step tells which hand is emptied: weapon2 at step 12 and
  // weapon at step 41. Both axes fly with the same picture. The cask keeps its plain picture
  // although the hero has gold.
  const struct {
    int type, step;
    const char* emptied;
    const char* picture;
  } cases[] = {{kSpearThrower, 0, "weapon", "vikingGold2_weapon"},
               {kCaskBearer, 0, "hand2", "viking3_hand2"},
               {kAxeFighter, 12, "weapon2", "vikingGold4_weapon"},
               {kAxeFighter, 41, "weapon", "vikingGold4_weapon"},
               {kArcher, 0, "arrow", "vikingGold5_arrow"}};
  for (const auto& c : cases) {
    player.record().hero[c.type].gold = true;
    Viking& unit = viking(c.type);
    // The step is set by hand so that the throw can be tried without playing the animation up to
    // it.
    unit.step = c.step;
    unit.throwWeapon();
    EXPECT_EQ(unit.missile->picture().name, c.picture);
    EXPECT_FALSE(unit.part(c.emptied).visible) << c.picture;
    unit.rearm();
    EXPECT_TRUE(unit.part(c.emptied).visible) << c.picture;
  }
}

TEST(Tables, EveryIslandIsDefendedByItsOwnNationAndHasAChest) {
  // Kinds come in blocks of seven, one block for each nation, but the blocks don't follow the
  // order of the nations: nation 1 has the block that starts at 36.
  constexpr OneBased<int, 6> kFirstKindOfNation{{36, 1, 29, 8, 15, 22}};
  for (int location = 1; location <= shell::kIsles; ++location) {
    const InfoLocation& island = infoLocation(location);
    EXPECT_THAT(island.points - island.enemy_points, testing::AnyOf(1, 2, 3)) << location;
    for (const int kind : island.enemy) {
      // Whole division finds the first kind of the block: kind 40 gives 39 / 7 * 7 + 1 = 36, and
      // kind 14 gives 13 / 7 * 7 + 1 = 8.
      EXPECT_EQ((kind - 1) / 7 * 7 + 1, kFirstKindOfNation[island.nation]) << location;
      EXPECT_NO_THROW(got_type(infoEnemy(kind).skin));
    }
  }
  // An unknown location falls back to the island named "1" instead of failing.
  EXPECT_EQ(infoLocation(999).name, "1");
  EXPECT_EQ(got_type(infoEnemy(47).skin), 2);
  EXPECT_EQ(infoEnemy(55).weakness, 1);
}

TEST(Tables, PricesTruncateAndAwardsRound) {
  shell::Record record = test::afterTutorial();
  EXPECT_EQ(got_price(10, record), 10);
  EXPECT_EQ(got_price(11, record), 30);
  EXPECT_EQ(got_price(999, record), 40);
  // Worked out this way the factor lands a hair below 0.93, so a price of 1000 comes to 929.99 and
  // is cut to 929. Writing 0.93 would hide the truncation.
  record.dayBonus[20] = 1 - 7 * 0.01;
  EXPECT_EQ(got_price(71, record), 929);
  EXPECT_EQ(got_awards(63), 4943);
  EXPECT_EQ(got_awards(90), 18453);
}

}  // namespace
}  // namespace isles::units
