/*
 * Plays out fights and checks how attacks, passives, skills, boat weapons and effects behave,
 * through the taps a player makes and, where a single hit matters, through Combat directly.
 * Several tests disarm one side or both, run until a state is reached, and compare the wounds with
 * hits times damage. Where chance would decide the outcome, forced random values or a passive
 * above 100 percent settle it beforehand.
 */
#include "battle/skirmish.h"

namespace isles::battle {
namespace {

using State = SkillButton::State;
using testing::ElementsAre;

TEST_F(Skirmish, TheGroupStopsInFormationAndTheRearOfTheCrewStrikesFirst) {
  fight({1, 1, 1, 1, 1}, 35);
  for (const Foe* foe : game->foes) EXPECT_EQ(foe->skin.x, game->foes.grid[foe->pos].x + 48);
  disarm(game->foes);
  std::vector<int> starts;
  // The waits add up to frames since the first one began: 10, then 4 more, then 4 more.
  for (int frame = 0, index = 2; index < 5; ++index) {
    frame += player.runUntil([&] { return game->crew[index].attack_mode; });
    starts.push_back(frame);
  }
  EXPECT_THAT(starts, ElementsAre(10, 14, 18));
  EXPECT_FALSE(game->crew[0].attack_mode);
}

TEST_F(Skirmish, EachKindOfEnemyLandsItsHitsAndSoundsOnce) {
  const struct {
    int skin, hits;
  } cases[] = {{8, 1},  {1, 1},  {2, 1},   {3, 1},   {5, 1},
               {14, 5}, {7, 10}, {21, 10}, {51, 10}, {28, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    fight({1, 1});
    disarm(game->crew);
    disarm(game->foes);
    Enemy& enemy = game->placeEnemy({.skin = c.skin, .hp = kTough, .attack = 20});
    // The placed enemy is the last in the list, and takeStand takes an index.
    game->foes.takeStand(game->foes.size() - 1);
    // Waits for the start and then the end of one attack, so a second can't add to the wounds.
    player.runUntil([&] { return enemy.attack_mode; });
    player.runUntil([&] { return !enemy.attack_mode; });
    EXPECT_EQ(wounds(game->crew), c.hits * enemy.attack);
    EXPECT_EQ(heard(std::string(enemy.soundsAttack())), 1);
    EXPECT_EQ(enemy.skin.position(), enemy.home);
  }
}

TEST_F(Skirmish, ArmourHalvesOneHitAndWeaknessRaisesAHitWithItsPassive) {
  // A roll can't miss a chance above 100 percent.
  record.hero[2].passive = record.hero[4].passive = 101;
  fight({2, 4});
  Combat combat(*game, [] {});
  Foe& foe = game->foes[0];
  // The second hit rolls no passive, and the third finds the enemy marked already.
  for (int hit = 0; hit < 3; ++hit) combat.strike(game->crew[0], foe);
  EXPECT_EQ(heard("pasSkillDamageEnemy"), 2);
  for (int hit = 0; hit < 2; ++hit) combat.remove_hero_hp(9, game->crew[0]);
  // The first 9 is halved and rounded down to 4, the second lands in full, 13 in all.
  EXPECT_EQ(wounds(game->crew), 4 + 9);

  // Matches the type of crew[1], the axe fighter.
  foe.weak = 4;
  foe.hp = 100;
  combat.strike(game->crew[1], foe);
  EXPECT_EQ(foe.hp, 100 - 18);
  EXPECT_EQ(player.text("18")->style().colour, 0xFF3300);
}

TEST_F(Skirmish, PassivesHealStunAndHurryTheirOwnKindOfSkill) {
  for (shell::HeroRecord& hero : record.hero) hero.passive = 1;
  record.hero[1].aby_time = record.boatAby[1].time = 30;
  fight({1, 3, 5, 6});
  Aby& skill = *game->skills.abyOf(1);
  AbyBoat& archery = *game->skills.arrAbyBoat().at(0);
  Foe& foe = game->foes[0];
  // The forced roll of 0 is under the 1 percent chance, so the passive fires.
  const auto triggerPassive = [&](int index) {
    player.host.random.forced = {0};
    Combat(*game, [] {}).strike(game->crew[index], foe);
  };
  skill.setReload();
  archery.setReload();
  triggerPassive(0);
  EXPECT_TRUE(skill.is(State::ready));
  EXPECT_TRUE(archery.is(State::reloading));
  // Put back so that the archer's passive can be seen to leave it alone.
  skill.setReload();
  triggerPassive(2);
  EXPECT_TRUE(skill.is(State::reloading));
  EXPECT_TRUE(archery.is(State::ready));

  game->crew[1].hp = 1;
  triggerPassive(1);
  EXPECT_EQ(game->crew[1].hp, 1 + kTough * 7 / 100);
  triggerPassive(3);
  EXPECT_TRUE(foe.stun_mode);
}

TEST_F(Skirmish, ASkillChosenOnTheRunCanBeTakenBackOrFiresAsTheFightBegins) {
  sail({1, 2});
  // One tap chooses the swordsman's skill; the second tap on type 2 takes that choice back.
  for (const int type : {1, 2, 2}) player.tap(*game->skills.abyOf(type));
  player.runUntil([&] { return game->world_battle_mode; });
  player.run();
  EXPECT_TRUE(game->crew[0].special_attack_mode);
  EXPECT_TRUE(game->skills.abyOf(2)->is(State::ready));
}

TEST_F(Skirmish, EveryVikingOfATypePerformsItsSkillBeforeTheButtonReloads) {
  constexpr OneBased<int, 6> kHits{{1, 3, 1, 2, 1, 1}};
  record.dayBonus[10] = 0.93;
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    fight({type, type, type});
    disarm(game->foes);
    const Aby& button = *game->skills.abyOf(type);
    player.tap(button);
    player.tap(button);  // In a fight there is no taking it back.
    player.runUntil([&] { return button.is(State::reloading); });
    // For spear throwers that is 3 vikings times 3 spears, 9 hits of abyOneShot.
    EXPECT_EQ(wounds(game->foes), 3 * kHits[type] * game->crew[0].stats.abyOneShot);
    // The frame on which the reload was seen to begin counts as well, hence the added 1.
    EXPECT_EQ(1 + player.runUntil([&] { return button.is(State::ready); }),
              whole(record.hero[type].aby_time * 0.93));
  }
  EXPECT_EQ(heard("boom"), 1);
}

TEST_F(Skirmish, ASkillEndsWithItsLastVikingAndTheRowClosesUp) {
  fight({2, 5, 4, 2});
  player.tap(*game->skills.abyOf(2));
  // The first spear thrower has finished, so only the other one still holds the button back.
  player.runUntil([&] { return !game->crew[0].special_attack_mode && wounds(game->foes) > 0; });
  slay(game->crew[3]);
  EXPECT_TRUE(game->skills.abyOf(2)->is(State::reloading));
  // No viking of type 2 is left, so its button goes and the other two centre themselves, 40 to
  // either side.
  slay(game->crew[0]);
  EXPECT_EQ(player.visible<Aby>().size(), 2);
  EXPECT_EQ(game->skills.abyOf(5)->x, player.app().centre().x - 40);
  EXPECT_EQ(game->skills.abyOf(4)->x, player.app().centre().x + 40);
}

TEST_F(Skirmish, AVikingKilledWithItsSkillInTheAirFallsWithItsWeaponsButNotTheCask) {
  const struct {
    int type, throws;
    std::vector<const char*> shown;
    const char* hidden;
  } cases[] = {{units::kSpearThrower, 1, {"weapon"}, nullptr},
               {units::kCaskBearer, 1, {}, "hand2"},
               {units::kAxeFighter, 1, {"weapon", "weapon2"}, nullptr},
               {units::kAxeFighter, 2, {"weapon", "weapon2"}, nullptr},
               {units::kArcher, 1, {"arrow"}, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " after throw " << c.throws);
    fight({c.type});
    disarm(game->foes);
    Viking& viking = game->crew[0];
    player.tap(*game->skills.abyOf(c.type));
    for (int thrown = 0; thrown < c.throws; ++thrown) {
      // Waiting for the last missile to go first keeps two throws apart, and the check for the
      // skill below leaves out a missile of an ordinary attack.
      player.runUntil([&] { return !viking.missile; });
      player.runUntil([&] { return viking.special_attack_mode && viking.missile; });
    }
    slay(viking);
    EXPECT_FALSE(viking.missile);
    for (const char* part : c.shown) EXPECT_TRUE(viking.part(part).visible) << part;
    if (c.hidden) {
      EXPECT_FALSE(viking.part(c.hidden).visible);
    }
  }
}

TEST_F(Skirmish, TheBoatDealsItsFullVolleysAndARuneGoesWithItsLastCharge) {
  test::armBoat(record, 1);
  fight({1});
  disarm(game->foes);
  const std::vector<AbyBoat*>& buttons = game->skills.arrAbyBoat();
  std::vector<int> dealt;
  for (const AbyBoat* button : std::span(buttons).first(6)) {
    disarm(game->crew);
    const int before = wounds(game->foes);
    player.tap(*button);
    player.run(120);
    dealt.push_back(wounds(game->foes) - before);
    // A rune has one charge here and vanishes with it; the other buttons stay and reload.
    EXPECT_EQ(button->visible, !button->isRune());
  }
  EXPECT_THAT(dealt, ElementsAre(20 * 3, 8 * 12, 15 * 10, 20 * 12, 20 * 4, 10 * 16));

  const Aby& leap = *game->skills.abyOf(1);
  player.tap(leap);
  player.runUntil([&] { return leap.is(State::reloading); });
  game->crew[0].hp = 7;
  player.tap(*buttons[6]);
  player.tap(*buttons[7]);
  player.run(2);
  // The two runes tapped above heal half of full health and make the viking's skill ready, but not
  // the boat's weapon.
  EXPECT_EQ(game->crew[0].hp, 7 + kTough / 2);
  EXPECT_TRUE(leap.is(State::ready));
  EXPECT_TRUE(buttons[0]->is(State::reloading));
  EXPECT_THAT(record.runeAby.items, testing::Each(0));
}

TEST_F(Skirmish, AThrowThatFindsNobodyAimsAtASlotThatExistsAndStaysInTheField) {
  fight({2}, 59);
  player.tap(*game->skills.abyOf(2));
  player.run();
  for (Foe* escort : game->foes) slay(*escort);
  Combat combat(*game, [] {});
  VikingSkills skills(*game, combat);
  Viking& thrower = game->crew[0];
  // Rolls near 1 pick the top of the range, which is slot 7 here; a range one too long would show.
  player.host.random.forced = {0.99, 0.99};
  // The commander doesn't get the chance to step in.
  while (thrower.special_attack_mode) {
    // Animation and skill are stepped by hand, with no game frame in between.
    thrower.do_animation();
    skills.advance(thrower);
  }
  EXPECT_EQ(thrower.attackPoint, game->foes.grid[7]);
  EXPECT_EQ(game->zone_field.numChildren(), 1);
}

TEST_F(Skirmish, EffectsLastTheirTime) {
  sail({1});
  const auto framesOf = [&](const std::string& picture) {
    return player.runUntil([&] { return !player.image(picture); });
  };
  game->effects.addWeaponInField(2, {});
  EXPECT_EQ(framesOf("viking2_weapon2"), 101);
  game->effects.addPassiveIcon(game->crew[0], 1);
  EXPECT_EQ(framesOf("ic_chance_1"), 120);
  game->effects.addLockFly({});
  EXPECT_EQ(framesOf("lock_mc"), 43);
}

}  // namespace
}  // namespace isles::battle
