#pragma once

#include "units/move_base.h"

namespace isles::crew {

/// The horn blower, who calls the recruits. He starts idle.
class Horn : public units::MoveBase {
 public:
  Horn(shell::App& app, units::PoseLibrary& poses, engine::Point at);

  /// Blows the horn once.
  void set_move() { play(units::Ani::move); }
  void setIdle() { play(units::Ani::idle); }
  /// One frame. The horn sounds as it reaches his mouth.
  void animate();
};

}  // namespace isles::crew
