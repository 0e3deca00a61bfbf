#pragma once

#include "journeys/random_play/dice.h"
#include "support/player.h"

namespace isles::test {

/// All that a device may do to a game: slow loads, unreliable adverts, trips to the background,
/// jumps of the clock, closings and crashes.
class Mishaps {
 public:
  Mishaps(Player& player, Dice& dice) : player_(player), host_(player.host), dice_(dice) {}

  /// What happens between two frames. The game is only ended if `mayEnd`.
  void strike(bool mayEnd);

 private:
  void delayLoads();
  void runVideos();
  void runInterstitials();
  void switchApplications();
  void relaunch();
  /// The odds of an interruption, which are much shorter at awkward moments.
  int odds(int usual) const;

  Player& player_;
  TestHost& host_;
  Dice& dice_;
  bool loading_ = false;
  bool inBackground_ = false;
  std::size_t videosEnded_ = 0;
  int interstitialsEnded_ = 0;
};

}  // namespace isles::test
