#pragma once

#include "battle/bosses/boss_cycle.h"
#include "battle/muster.h"

namespace isles::battle {

/// The island's boss, from its coming in until its treasure is won.
class BossFight {
 public:
  BossFight(DataGame& game, Combat& combat);

  void call(Muster& muster);
  /// Moves it with the world, if the other foes' moving doesn't. True when it has arrived.
  bool approach();
  void crewHasFallen();

  bool bossAlive() const { return boss_ && !boss_->dead; }
  /// No boss is on the field, alive or falling.
  bool bossDeadEnd() const { return !boss_; }

 private:
  void addEscort();
  void boss_f();
  void fall();

  DataGame& game_;
  Combat& combat_;
  units::Boss* boss_ = nullptr;
  std::unique_ptr<BossCycle> cycle_;
  bool stopped_ = false;
  Phase phase_;
};

}  // namespace isles::battle
