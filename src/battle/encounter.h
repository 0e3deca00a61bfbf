#pragma once

#include "battle/boss_fight.h"
#include "battle/fight.h"
#include "battle/march.h"
#include "battle/spoils.h"

namespace isles::battle {

/// Each meeting with the enemy: the approach, the wait before the fight, the fight, its decision
/// and the cheering after it.
class Encounter {
 public:
  /// `onLast` is called when a fight ends the voyage: on a defeat, and on the victory of a raid.
  Encounter(DataGame& game, March& march, std::function<void(Outcome)> onLast);

  void callGroup();
  void callBoss();
  void startRaid();

  /// One frame of the run: whoever has been called comes nearer, and stops the crew on arrival.
  void approach();
  bool approaching() const { return coming_ != Coming::nobody; }
  void fight() { fight_.advance(); }
  /// From the decision of a fight until the crew runs on.
  bool won_panel_load() const { return result_battle_.has_value(); }

 private:
  enum class Coming { nobody, group, boss };

  void meet();
  void pre_battle_f();
  void takePlace(Foe& foe) const;
  void decide(Outcome outcome);
  void end_battle_f();
  bool dustHasSettled() const;
  void windUp();
  void cheer_f();
  void go_run_after_battle_f();

  DataGame& game_;
  March& march_;
  std::function<void(Outcome)> onLast_;
  Combat combat_;
  Fight fight_;
  Muster muster_;
  BossFight bossFight_;

  std::size_t battleId_ = 0;  ///< The groups that have been called.
  Coming coming_ = Coming::nobody;
  double diff_enemy_x_ = 0;  ///< How far short of its slots the group has stopped.
  std::optional<Outcome> result_battle_;
  std::vector<Viking*> yetToCheer_;

  Phase preBattle_;
  Phase standOff_;  ///< The pirates let the crew look at them first.
  Phase endBattle_;
  Phase cheering_;
  Phase rest_;
};

}  // namespace isles::battle
