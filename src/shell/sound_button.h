#pragma once

#include "shell/data_general.h"

namespace isles::shell {

/// The mute toggle.
class SoundButton : public DataGeneral {
 public:
  enum class Type { pausePanel, title };

  SoundButton(App& app, Type type);

  /// Toggles the sound if the point is on the button, and tells whether it was.
  bool tap(engine::Point point);

 private:
  void setStatus();
};

}  // namespace isles::shell
