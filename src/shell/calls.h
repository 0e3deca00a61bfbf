#pragma once

#include "shell/call_name.h"

/// The buttons of the title screen and of the widgets that several screens share.
namespace isles::shell::calls {

inline constexpr CallName kPlay{"play"};
/// Opens the credits panel, and closes it again.
inline constexpr CallName kList{"list"};
/// Opens the panel that asks before the progress is erased.
inline constexpr CallName kClear{"clear"};
/// The yes and no of a panel that asks "Are you sure?", on the title and in a battle's pause.
inline constexpr CallName kYesPause{"yespause"};
inline constexpr CallName kNoPause{"nopause"};
/// The links of the web edition's title and of the credits.
inline constexpr CallName kGoogle{"google"};
inline constexpr CallName kAppStore{"appstore"};
inline constexpr CallName kZimpass{"zimpass"};
inline constexpr CallName kVorlix{"vorlix"};
inline constexpr CallName kFacebook{"facebook"};
/// The two faces of the mute toggle: sound on, sound off.
inline constexpr CallName kSound1{"sound1"};
inline constexpr CallName kSound2{"sound2"};

}  // namespace isles::shell::calls
