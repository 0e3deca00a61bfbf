#pragma once

#include "crew/calls.h"

/// The buttons of the home screen. Its way back is the departure screen's (`crew::calls::kBack`).
namespace isles::realm::calls {

using shell::CallName;

/// The side panel: the two upgrade screens and island management, and the lock over it that the
/// web edition shows.
inline constexpr CallName kUpgV{"upgV"};
inline constexpr CallName kUpgB{"upgB"};
inline constexpr CallName kManagement{"management"};
inline constexpr CallName kManagementLock{"managementlock"};
/// The island's panel: sets sail for it, and closes.
inline constexpr CallName kBattle{"battle"};
inline constexpr CallName kBackR{"backR"};
/// Collects the region's taxes in the region's view, and an island's fee in island management.
inline constexpr CallName kCollectRegion{"collectRegion"};
inline constexpr CallName kCollect{"collect"};
/// An island's card in island management: its upgrade, and the look of an island in riot.
inline constexpr CallName kUpgM{"upgM"};
inline constexpr CallName kRiot{"riot"};
/// The faces of an island's tax switch, and of the one that switches them all: gold, food, stuff.
inline constexpr CallName kIcon1{"icon1"};
inline constexpr CallName kIcon2{"icon2"};
inline constexpr CallName kIcon3{"icon3"};
inline constexpr CallName kTypeChangeIcon1{"typechangeicon1"};
inline constexpr CallName kTypeChangeIcon2{"typechangeicon2"};
inline constexpr CallName kTypeChangeIcon3{"typechangeicon3"};
/// Puts down a riot, in the message that tells of it.
inline constexpr CallName kYesRiot{"yesriot"};

}  // namespace isles::realm::calls
