/*
 * Pausing sets a flag in the shared game data, silences the sounds and lays a veil, a caption, two
 * buttons and a sound toggle over the field. Resuming undoes this. The question about giving up is
 * a separate layer on the same zone, with its own pair of buttons.
 */
#include "battle/pause_panel.h"

#include <utility>

#include "battle/calls.h"

namespace isles::battle {

void PausePanel::gameStop() {
  const double middle = game_._app.centre().x;
  game_.sounds().pauseAll();
  game_.pauseMode = true;
  dark_cl_ = &game_.addDark();
  pause_cl_ = &game_._sp(game_.zone_pause, "word_pause_mc", {middle, 110});
  game_._make_button("flag", game_.zone_pause, {middle + 110, 200}, calls::kFlag);
  game_._make_button("back", game_.zone_pause, {middle - 110, 200}, calls::kBack2);
  sound_ =
      &game_.zone_pause.add<shell::SoundButton>(game_._app, shell::SoundButton::Type::pausePanel);
}

void PausePanel::playGame() {
  // The exchange clears the flag and tells whether it was set, so a repeated call returns before
  // it reaches the sounds or the buttons.
  if (!std::exchange(game_.pauseMode, false)) return;
  game_.sounds().resumeAll();
  engine::discard(dark_cl_);
  engine::discard(pause_cl_);
  engine::discard(sound_);
  game_.re_special_bt(calls::kFlag);
  game_.re_special_bt(calls::kBack2);
}

void PausePanel::addSureTab() {
  const double middle = game_._app.centre().x;
  tabSure_ = &game_.zone_pause.add();
  game_._sp(*tabSure_, "tabEscape", {middle, 322});
  game_._tx(*tabSure_, {180, 60, 24, kPanelGold}, "Are you sure?", {middle, 299});
  game_._tx(*tabSure_, {208, 67, 21, kPanelGold}, "You will lose all your income", {middle, 342});
  game_._make_button("panel_close", game_.zone_pause, {middle + 62, 415}, shell::calls::kNoPause);
  game_._make_button("yes", game_.zone_pause, {middle - 62, 415}, shell::calls::kYesPause);
}

void PausePanel::removeSureTab() {
  engine::discard(tabSure_);
  // These buttons stand in the zone, beside the tab rather than inside it, so they are removed by
  // their call ids.
  game_.re_special_bt(shell::calls::kNoPause);
  game_.re_special_bt(shell::calls::kYesPause);
}

}  // namespace isles::battle
