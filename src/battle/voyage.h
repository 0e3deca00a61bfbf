#pragma once

#include "battle/award_stop.h"
#include "battle/encounter.h"
#include "battle/landscape.h"

namespace isles::battle {

/// The way across the island, from the beach to the stronghold, and what the record gains by it.
class Voyage {
 public:
  /// `onEnd` is called when the result is to be shown, and hears whether a region was opened.
  Voyage(DataGame& game, PremiumChest& premiumChest, std::function<void(Outcome, bool)> onEnd);

  /// One frame: the run, then the fight or the march.
  void advance();
  Encounter& encounter() { return encounter_; }

 private:
  void run();
  bool strongholdReached() const;
  void loadNewPoint(Stop kind);
  void conclude(Outcome outcome);
  void end_stage_f();
  /// True if that opened a region.
  bool recordVictory();

  DataGame& game_;
  std::function<void(Outcome, bool)> onEnd_;
  Landscape landscape_;
  March march_;
  Encounter encounter_;
  AwardStop awardStop_;
  int dist_x_ = 0;  ///< How far the world has scrolled.
  engine::Image* bg_end_ = nullptr;
  Phase triumph_;
};

}  // namespace isles::battle
