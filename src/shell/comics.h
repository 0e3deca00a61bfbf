#pragma once

#include <vector>

#include "engine/numbers.h"
#include "shell/scene.h"

namespace isles::shell {

/// Flies one panel of the intro from where it is to about its own place.
class GoComics {
 public:
  /// Moves the panel to `from`; where it stood before is its aim.
  GoComics(engine::Node& panel, engine::Point from);

  /// One frame of the flight. True when it is over.
  bool doAction();

 private:
  engine::Node* panel_;
  engine::Point aim_;
  engine::Point speed_;
  int timeGo_ = 0;
};

/// The intro, which unrolls panel by panel, or the closing picture. A tap leads home.
class Comics : public Scene {
 public:
  explicit Comics(App& app);

 private:
  void makeIntro();
  void game_f();
  void leave();

  OneBased<engine::Image*, 11> panel_;
  std::vector<GoComics> arrGo_;
  int timeFrames_ = 0;
  engine::FrameHandler onFrame_;
  TapHandler onTap_;
};

}  // namespace isles::shell
