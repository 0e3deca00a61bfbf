#pragma once

#include <functional>

#include "battle/data_game.h"

namespace isles::battle {

/// Every blow of the battle lands here: damage, armour, critical hits, passives and deaths.
class Combat {
 public:
  /// `onFoesDown` is called when the last foe on the field dies while a viking lives.
  Combat(DataGame& game, std::function<void()> onFoesDown)
      : game_(game), onFoesDown_(std::move(onFoesDown)) {}

  /// The victim must be alive.
  void remove_hero_hp(int damage, Viking& victim);
  /// Only a viking's hit can be critical; the boat has no `attacker`.
  void remove_enemy_hp(int damage, Foe& victim, const Viking* attacker = nullptr);
  /// A normal hit, with its chance of the viking's passive.
  void strike(Viking& viking, Foe& victim);

  /// A viking is done with its skill. The button reloads once the whole type is.
  void finishSkill(int type);
  /// No living viking of the type is in the middle of an attack or a skill.
  bool typeIsFree(int type) const;
  void dropArmour() { armorN_ = 0; }

 private:
  bool rollPassive(Viking& viking);
  /// Returns the damage of the hit.
  int passive(Viking& viking, Foe& victim);
  void kill(Viking& viking);
  void kill(Foe& foe);

  DataGame& game_;
  std::function<void()> onFoesDown_;
  int armorN_ = 0;  ///< Each charge halves one hit on any viking.
};

}  // namespace isles::battle
