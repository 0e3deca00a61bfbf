/*
 * Shows the sound toggle as two pictures at one spot with one visible at a time; a tap flips the
 * music's state, then swaps them.
 */
#include "shell/sound_button.h"

#include "shell/app.h"
#include "shell/calls.h"

namespace isles::shell {

SoundButton::SoundButton(App& app, Type type) : DataGeneral(app) {
  const bool title = type == Type::title;
  const auto at = title ? xy(app.constants().GameW - 40, 42) : xy(app.constants().CenterX, 200);
  _make_button(title ? "menu_sound1" : "sound1", *this, at, calls::kSound1);
  _make_button(title ? "menu_sound2" : "sound2", *this, at, calls::kSound2);
  setStatus();
}

bool SoundButton::tap(engine::Point point) {
  if (buttonsAt(point).empty()) return false;
  _app.music().changeSound();
  setStatus();
  return true;
}

// Reads the state back from the music, so it has to run after changeSound(), and once on
// construction to hide one picture.
void SoundButton::setStatus() {
  const bool soundOn = _app.music().gotSoundStatus();
  arr_buttons[0]->visible = soundOn;
  arr_buttons[1]->visible = !soundOn;
}

}  // namespace isles::shell
