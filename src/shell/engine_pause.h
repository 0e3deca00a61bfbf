#pragma once

#include "engine/sound_manager.h"
#include "engine/stage.h"

namespace isles::shell {

/// Stops the stage and the sounds while the game is in the background or behind an advert. The two
/// causes share one switch: whichever ends first starts the game again.
class EnginePause {
 public:
  EnginePause(engine::Stage& stage, engine::SoundManager& sounds)
      : stage_(stage), sounds_(sounds) {}

  void stop() {
    stage_.stop();
    sounds_.pauseAll(engine::PausedBy::system);
  }

  void start() {
    stage_.start();
    sounds_.resumeAll(engine::PausedBy::system);
  }

  bool deactivateMode() const { return !stage_.running(); }

 private:
  engine::Stage& stage_;
  engine::SoundManager& sounds_;
};

}  // namespace isles::shell
