#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// The crew outside fights: the landing, the run, and the walks to new places.
class March {
 public:
  explicit March(DataGame& game);

  void advance();

  /// The crew stops, and most of it gives a battle cry.
  void haltForFight();
  /// The leader keeps his running pose, for the walk up to the award.
  void haltForAward();
  /// The survivors of a fight close ranks and run on.
  void runOn();
  /// The vikings from `first` on walk to the slots that their places in the crew give them.
  void refresh_team_positions(int first = 0);

 private:
  void advance(Viking& viking);
  /// From viking `first` on. Those who roll above `quietUpTo` shout.
  void halt(int quietUpTo, int first);
  void drift(Viking& viking);
  void land(Viking& viking);
  void soar(Viking& viking);
  void changePlace(Viking& viking);
  void go_from_beach_f();
  void go_to_right_place_f();

  DataGame& game_;
  bool from_beach_ = true;  ///< The crew gathers on the beach, ahead of its slots.
  Phase leaveBeach_;
  Phase fallBack_;
};

}  // namespace isles::battle
