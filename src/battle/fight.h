#pragma once

#include <functional>

#include "battle/attacks.h"
#include "battle/boat_skills.h"
#include "battle/viking_skills.h"

namespace isles::battle {

/// The order of one frame of a fight: the vikings, the enemies, then the skills that were chosen.
class Fight {
 public:
  /// `onCrewGone` is called when a viking's fall ends and none is left alive.
  Fight(DataGame& game, Combat& combat, std::function<void()> onCrewGone);

  /// Both sides take their stand where they are.
  void prepare();
  void advance();

 private:
  void vikingsTurn();
  void act(Viking& viking);
  void act(Enemy& enemy);
  void die(Enemy& enemy);
  template <class Target>
  void startAttack(UnitBase& unit, int& gate, Team<Target>& targets);

  DataGame& game_;
  std::function<void()> onCrewGone_;
  Attacks attacks_;
  VikingSkills vikingSkills_;
  BoatSkills boatSkills_;
  // A side reloads, and starts an attack, only while its gate is below 0.
  int new_attack_time_viking_ = 0;
  int new_attack_time_enemy_ = 0;
};

}  // namespace isles::battle
