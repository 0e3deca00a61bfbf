#pragma once

#include "battle/awards.h"
#include "battle/march.h"
#include "battle/premium_chest.h"

namespace isles::battle {

/// The crew's halt at an award: the leader walks up and kicks it open.
class AwardStop {
 public:
  AwardStop(DataGame& game, March& march, PremiumChest& premiumChest);

  /// Puts the next award on the path ahead.
  void call();
  /// One frame of the run: the award comes nearer and stops the crew, or falls behind.
  void scroll();

 private:
  enum class Status { approaching, walkingUp, kicking, opened, leftBehind };

  Viking& leader() const { return game_.crew[0]; }
  void halt();
  void open_award_f();
  void open();
  void grant(Resource kind);
  void smashCrate(Resource kind);
  void freeCaptives();
  bool everyoneIsDone() const;
  void runOn();

  DataGame& game_;
  March& march_;
  PremiumChest& premiumChest_;
  std::vector<AwardKind> arrChoseAward_;
  Awards* award_ = nullptr;
  Status status_ = Status::approaching;
  int oldNumberOf_ = 0;  ///< The crew's size before any captives joined it.
  Phase opening_;
};

}  // namespace isles::battle
