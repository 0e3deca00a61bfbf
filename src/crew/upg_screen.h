#pragma once

#include <functional>
#include <string>

#include "crew/sub_screen_owner.h"
#include "crew/upg_panel.h"
#include "shell/tutorial.h"

namespace isles::crew {

/// What the two upgrade screens share: a sheet on a table, the rune count, the panel, and the way
/// that the tutorial leads through them.
class UpgScreen : public shell::DataGeneral {
 public:
  const engine::Rect& buySpot() const { return panel_.buySpot(); }

 protected:
  /// The pictures are `art` + "_bg1" or "_bg2", and `art` + "_sheet".
  UpgScreen(shell::App& app, SubScreenOwner& owner, const std::string& art);

  virtual void touch_end_f(engine::Point point) = 0;
  /// Starts the tutorial step that is due, if any.
  virtual void initTuto() = 0;

  /// A place on the stage, from one whose x counts from the middle of the sheet.
  engine::Point onSheet(engine::Point place) const;
  void updateRunes();
  /// Shows a hint, and waits for a tap on `target` to run `action` and start the next step.
  /// Ordinary taps are over for this visit.
  void guide(shell::Hint hint, engine::Point textAt, const engine::Rect& target,
             std::function<void()> action);

  SubScreenOwner& owner_;
  engine::Container& zone_bg;
  UpgPanel& panel_;

 private:
  void tutoTouch_f(engine::Point point);

  engine::TextField& runeN_tx;
  shell::Tutorial* _tuto = nullptr;
  engine::Rect stepTarget_;
  std::function<void()> stepAction_;
  shell::TapHandler onTap_;
  shell::TapHandler onStepTap_;
};

}  // namespace isles::crew
