#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// The crew outside fights: the landing, the run, and the walks to new places.
class March {
 public:
  explicit March(DataGame& game);

  void advance();

  /// The crew stops, from viking `first` on. Those who roll above `quietUpTo` give a battle cry.
  void halt(int quietUpTo, int first = 0);
  /// The survivors of a fight close ranks and run on.
  void runOn();
  /// The vikings from `first` on walk to the slots that their places in the crew give them.
  void refresh_team_positions(int first = 0);

 private:
  void advance(Viking& viking);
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
