/*
 * Declares the title scene, whose open panel decides which handler a tap reaches and whose frame
 * handler runs only until the logo has landed.
 */
#pragma once

#include "shell/call_name.h"
#include "shell/scene.h"
#include "shell/sound_button.h"

namespace isles::shell {

/// The title screen, with its erase and credits panels.
class Menu : public Scene {
 public:
  explicit Menu(App& app);

 private:
  enum class Panel { none, erase, credits };

  void makeErasePanel();
  void makeCreditsPanel();
  void makeButtons(engine::Container& layer);
  void game_f();
  void touch_end_f(engine::Point point);
  void tapOnCredits(CallName action);
  void tapOnErase(CallName action);
  void tapOnTitle(CallName action);
  void show(Panel panel);
  void click();
  void playGo();

  // Points into the scene's own tree, as do the pointers below; Menu never deletes them.
  engine::Image* title_;
  std::size_t dropPhase_ = 0;
  double acp_ = 1;  ///< The drop's speed factor.
  SoundButton* sound_;
  engine::Container* tabRemove_;
  engine::Container* tabCredits_;
  Panel panel_ = Panel::none;
  engine::FrameHandler onFrame_;
  TapHandler onTap_;
};

}  // namespace isles::shell
