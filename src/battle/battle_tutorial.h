#pragma once

#include "battle/data_game.h"
#include "shell/tutorial.h"

namespace isles::battle {

/// The hints of the very first battle: two viking skills in its first fight, and the boat's in its
/// second. The battle stands still while a hint is shown.
class BattleTutorial {
 public:
  explicit BattleTutorial(DataGame& game);

  bool holdsBattle() const { return hint_ != nullptr; }
  /// Until the first hints have been followed, and during the last, all taps come here.
  bool takesTaps() const { return statusTuto_ == Status::awaitingFirstFight || holdsBattle(); }
  void tap(Point at);

 private:
  enum class Status { awaitingFirstFight, inFirstFight, awaitingSecondFight, done };

  void tuto1_f();
  void pointAtSkill(shell::Hint hint, const Aby& button);
  void pointAtBoatSkill();
  /// The fingertip goes to the target.
  void show(shell::Hint hint, const shell::HintLayout& layout, Point target);

  DataGame& game_;
  Status statusTuto_ = Status::awaitingFirstFight;
  shell::Tutorial* hint_ = nullptr;
  Phase watching_;
};

}  // namespace isles::battle
