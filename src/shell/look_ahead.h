#pragma once

#include <span>

#include "shell/scene.h"

namespace isles::shell {

/// What the web edition fetches while nothing waits: the pictures and sounds that the player is
/// likely to want next, each as a step of the line.
enum class Want {
  comics,       ///< The intro comic's pictures.
  home,         ///< The home set, which the departure screen shares.
  ownRegion,    ///< The view of the region that the player is in.
  regions,      ///< The others.
  upgrades,     ///< Both upgrade screens.
  battle,       ///< The battle that the home or the departure screen would start.
  titleTrack,   ///< The title's music.
  effects,      ///< Every effect, which answers taps.
  homeTrack,    ///< The home's music.
  seaTrack,     ///< That of a region view.
  battleTrack,  ///< That of a battle.
};

/// Once `opened` is open, the likeliest first. `newGame`: the title's play begins a new game.
std::span<const Want> wantsAfter(SceneId opened, bool newGame);

}  // namespace isles::shell
