#pragma once

// Playing the tutorial as someone who knows nothing of the game.

#include "support/player.h"

namespace isles::test {

/// A hint as the player sees it.
struct Pointing {
  std::string text;
  engine::Point fingertip;
};

/// The hint that is up, on whichever screen.
std::optional<Pointing> pointing(Player& player);

/// Something that the player can tap, and the area in which it takes the tap.
struct Control {
  std::string name;
  engine::Rect area;
};

/// Whatever can be tapped on the screen that is up.
std::vector<Control> controlsInView(Player& player);

struct TutorialRun {
  /// Which of the two battles are to be lost. The crew then goes ashore too weak to win.
  bool loseFirst = false;
  bool loseSecond = false;
  /// Sees each hint just before it is followed.
  std::function<void(const Pointing&)> onHint = [](const Pointing&) {};
};

/// From the title of a new game to the end of the tutorial. It taps only where a finger points, and
/// the one way on from the title, the comic and the battles' results.
void followHints(Player& player, const TutorialRun& run = {});

}  // namespace isles::test
