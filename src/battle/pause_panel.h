#pragma once

#include "battle/data_game.h"
#include "shell/sound_button.h"

namespace isles::battle {

/// The pause, with its sound toggle and the question before giving up.
class PausePanel {
 public:
  explicit PausePanel(DataGame& game) : game_(game) {}

  void gameStop();
  /// Does nothing unless the battle is paused.
  void playGame();
  bool tapSound(Point point) { return sound_->tap(point); }

  void addSureTab();
  void removeSureTab();
  bool tabSureEx() const { return tabSure_ != nullptr; }

 private:
  DataGame& game_;
  engine::Image* dark_cl_ = nullptr;
  engine::Image* pause_cl_ = nullptr;
  shell::SoundButton* sound_ = nullptr;
  engine::Container* tabSure_ = nullptr;
};

}  // namespace isles::battle
