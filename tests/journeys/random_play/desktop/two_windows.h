#pragma once

#include "host/desktop/snapshot.h"
#include "support/player.h"

namespace isles::test {

/// Shows the game's frames as the main loop does on two small windows off screen: one presents
/// only the frames whose picture changed, the other every frame. Whatever the list leaves out that
/// the picture depends on would part them.
class TwoWindows {
 public:
  explicit TwoWindows(Player& player);

  void afterFrame();
  /// Throws unless the two windows show the very same pixels.
  void compare();
  /// How many frames the first window presented, of how many were shown.
  int presented() const { return presented_; }
  int shown() const { return shown_; }

 private:
  Player& player_;
  double pixelScale_;
  engine::Size pixels_;
  host::Snapshot changes_;
  host::Snapshot everyFrame_;
  engine::DrawList list_;
  int presented_ = 0;
  int shown_ = 0;
};

}  // namespace isles::test
