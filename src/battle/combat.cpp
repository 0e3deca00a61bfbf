/*
 * Turns blows into lost hp and carries out the deaths they cause. strike() settles the damage of a
 * viking's normal hit, by way of passive() if the roll succeeds, and passes it to
 * remove_enemy_hp(); remove_hero_hp() is the way in for damage to vikings. Either one ends in
 * kill() once hp reaches zero. The armour charges gained in passive() are spent in
 * remove_hero_hp(), so both sides' blows meet in armorN_.
 */
#include "battle/combat.h"

namespace isles::battle {
namespace {

constexpr OneBased<std::string_view, shell::kVikingTypes> kPassiveSounds{
    {"pasSkilltime", "pasSkillDamageEnemy", "pasSkillHeals", "pasSkillDamage", "pasSkillBoat",
     "pasSkillStun"}};
/// The frames that a passive takes off the running reloads.
constexpr int kPassiveHaste = 30;
constexpr double kPassiveHealing = 0.07;
constexpr double kPassiveFury = 1.5;

}  // namespace

// A charge is used up however small the hit, and the halving is an integer division: 15 becomes 7,
// and 1 becomes 0. The number shown is the halved damage before hp is clamped at zero, so it can
// exceed the hp that was left.
void Combat::remove_hero_hp(int damage, Viking& victim) {
  const bool armoured = armorN_ > 0;
  if (armoured) {
    --armorN_;
    damage /= 2;
  }
  game_.effects.addDamageText(damage, victim, armoured);
  victim.hp = std::max(0, victim.hp - damage);
  game_.showCrewHp();
  if (victim.hp == 0) return kill(victim);
  victim.set_damage();
}

void Combat::remove_enemy_hp(int damage, Foe& victim, const Viking* attacker) {
  const bool critical = attacker && attacker->type == victim.weak;
  if (critical) damage = whole(damage * attacker->stats.weak);
  game_.effects.addDamageText(damage, victim, critical);
  victim.hp = std::max(0, victim.hp - damage);
  game_.showEnemyHp();
  if (victim.hp == 0) return kill(victim);
  victim.set_damage();
}

void Combat::kill(Viking& viking) {
  // Read before dead_f() and remove_all() run, so that the last step goes by what the viking was
  // doing when it fell.
  const bool usingSkill = viking.special_attack_mode;
  game_.sounds().playFx("vikingDead");
  viking.dead_f();
  viking.remove_all();
  const auto livingKin = [&](const Viking& other) {
    return other.type == viking.type && !other.dead;
  };
  if (!game_.crew.any(livingKin)) game_.skills.remove_aby(viking.type);
  // A viking that dies in mid-skill can no longer report that it is done, so its death does so.
  // Otherwise the button could go on waiting for it.
  if (usingSkill) finishSkill(viking.type);
}

void Combat::kill(Foe& foe) {
  game_.sounds().playFx("enemyDead");
  foe.dead_f();
  foe.remove_all();
  if (foe.attack_type == units::AttackType::cannon) game_.effects.addBoom(foe.skin.position());
  // If the crew is dead as well, no victory is reported; the defeat comes from Fight, when the
  // last viking's fall has ended.
  if (game_.foes.allDead() && !game_.crew.allDead()) onFoesDown_();
}

void Combat::strike(Viking& viking, Foe& victim) {
  const int damage = rollPassive(viking) ? passive(viking, victim) : viking.attack;
  remove_enemy_hp(damage, victim, &viking);
}

/// Never twice in a row.
bool Combat::rollPassive(Viking& viking) {
  // A chance of 20 succeeds on draws 0 to 19. After a success the flag blocks the next roll and is
  // cleared by it, so the hit after that can succeed again.
  viking.passiveDid = !viking.passiveDid && viking.stats.chance > game_._rnd(101);
  return viking.passiveDid;
}

int Combat::passive(Viking& viking, Foe& victim) {
  if (viking.type != units::kStormCaller) game_.effects.addPassiveIcon(viking, viking.type);
  game_.sounds().playFx(kPassiveSounds[viking.type]);
  switch (viking.type) {
    case units::kSwordsman: game_.skills.hurryVikingSkills(kPassiveHaste); break;
    case units::kSpearThrower:
      // The flag on the foe limits it to one charge of armour, however often the passive hits it
      // while the flag is set.
      if (!victim.debuffAttack) ++armorN_;
      victim.debuffAttack = true;
      break;
    case units::kCaskBearer:
      viking.heal(kPassiveHealing);
      game_.showCrewHp();
      break;
    case units::kAxeFighter: return whole(viking.attack * kPassiveFury);
    case units::kArcher: game_.skills.hurryBoatSkills(kPassiveHaste); break;
    default: victim.set_stun();
  }
  // The passives that break out of the switch add their effect to a hit of normal strength; the
  // axe fighter's alone changes the damage.
  return viking.attack;
}

void Combat::finishSkill(int type) {
  if (!typeIsFree(type)) return;
  // There is no button if the last viking of the type has just died, since kill() removes it
  // first.
  if (Aby* button = game_.skills.abyOf(type)) button->setReload();
  game_.foes.requeue();
}

bool Combat::typeIsFree(int type) const {
  return !game_.crew.any(
      [type](const Viking& viking) { return viking.type == type && viking.busy(); });
}

}  // namespace isles::battle
