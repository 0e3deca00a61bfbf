#pragma once

#include "shell/call_name.h"

/// The buttons of the departure screen and of the upgrade screens.
namespace isles::crew::calls {

using shell::CallName;

/// Leaves the screen. The home screen's side panel has one too.
inline constexpr CallName kBack{"back"};
/// Clears the deck, and fills it from the roster.
inline constexpr CallName kRemove{"remove"};
inline constexpr CallName kAuto{"auto"};
/// Three free departures for a video.
inline constexpr CallName kFilm{"film"};
/// The fare of the departure: food, a free departure, or nothing against pirates and riots.
inline constexpr CallName kFood{"food"};
inline constexpr CallName kFreeRun{"freeRun"};
inline constexpr CallName kPirate{"pirate"};
/// Buys the chosen upgrade with gold, or with runes.
inline constexpr CallName kUpg{"upg"};
inline constexpr CallName kUpgRune{"upgRune"};

}  // namespace isles::crew::calls
