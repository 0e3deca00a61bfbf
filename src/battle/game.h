#pragma once

#include <optional>

#include "battle/battle_tutorial.h"
#include "battle/new_map_panel.h"
#include "battle/pause_panel.h"
#include "battle/result_panel.h"
#include "battle/voyage.h"
#include "shell/advert_wait.h"

namespace isles::battle {

/// The battle scene: sets up the voyage that the handover describes, keeps the order of a frame,
/// routes the taps, and leads from panel to panel at the end.
class Game : public DataGame {
 public:
  Game(App& app, units::PoseLibrary& poseLibrary);

  void delete_f() override { pause_.playGame(); }
  void settle() override;

 private:
  void embark();
  void initTuto(shell::Any_button& pauseButton);
  void game_f();

  bool takesTouches() const;
  const shell::Any_button* buttonAt(Point at) const;
  void touch_began_f(Point at);
  void touch_end_f(Point at);
  /// The call name of the button on which the touch both began and ended, or nothing.
  /// The button that the touch began and ended on, if it did both on one.
  std::optional<shell::CallName> tappedButton(Point at);
  void actInPause(std::optional<shell::CallName> action);
  void act(std::optional<shell::CallName> action);

  void leaveResult();
  void offerChestOrLeave();
  void goToHome();

  PremiumChest premiumChest_{*this};
  Voyage voyage_;
  PausePanel pause_{*this};
  NewMapPanel newMap_{*this};
  std::optional<BattleTutorial> tutorial_;
  std::optional<ResultPanel> result_;
  shell::AdvertWait advert_{_app, *this};
  bool openNewRegion_ = false;
  std::optional<shell::CallName> name_press_bt_;

  Phase main_;
  Phase upkeep_;
  shell::TapHandler touchBegan_;
  shell::TapHandler touchEnded_;
};

}  // namespace isles::battle
