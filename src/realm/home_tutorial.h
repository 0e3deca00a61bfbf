#pragma once

#include <functional>

#include "shell/data_general.h"
#include "shell/tutorial.h"

namespace isles::realm {

class House;

/// The home screen's steps of the tutorial chain. Each shows a hint and either waits for one of
/// the home screen's buttons, or leaves the tap to the map or the region view.
class HomeTutorial : public shell::DataF {
 public:
  HomeTutorial(shell::App& app, House& house);

  /// Runs the step that `tuto3` names, if it is one of ours.
  void initTuto();
  /// A region has been chosen on the world map.
  void regionChosen();
  /// A step has run in this visit and the chain isn't over: the usual taps are off.
  bool inCharge() const { return inCharge_; }
  void tap(engine::Point point);

 private:
  void pointAtMap();
  void pointAtPort(shell::Hint hint, int slot);
  void pointAtCollect();
  void pointAtBattle();
  /// Removes the hint and calls `then` once the button is tapped.
  void pointAtSide(shell::Hint hint, const shell::Any_button& button, std::function<void()> then);
  void show(shell::Hint hint, engine::Point target, const engine::Rect& textBox);
  void prepareManagement();
  void sailToSecondIsland();
  void finish();

  House& house_;
  bool inCharge_ = false;
  shell::Tutorial* hint_ = nullptr;
  const shell::Any_button* awaited_ = nullptr;
  std::function<void()> then_;
};

}  // namespace isles::realm
