#pragma once

#include "shell/calls.h"

/// The buttons of the battle. The yes and no of its give-up panel are the title's
/// (`shell::calls::kYesPause`, `shell::calls::kNoPause`).
namespace isles::battle::calls {

using shell::CallName;

/// Opens the pause panel.
inline constexpr CallName kPause{"pause"};
/// In the pause panel: asks whether to give up, and plays on.
inline constexpr CallName kFlag{"flag"};
inline constexpr CallName kBack2{"back2"};
/// On the result panel: doubles the loot after a video, and goes on.
inline constexpr CallName kGold{"gold"};
inline constexpr CallName kHouse{"house"};
/// Closes the panel of the region that was opened.
inline constexpr CallName kFromAdd{"fromAdd"};
/// The premium chest: leaves it unopened, and goes home after opening it.
inline constexpr CallName kHouse2{"house2"};
inline constexpr CallName kHouse3{"house3"};

}  // namespace isles::battle::calls
