#pragma once

#include <span>

#include "shell/scene.h"

namespace isles::shell {

/// What the web edition fetches while nothing waits: the pictures and sounds that the player is
/// likely to want next, each as a step of the line. A screen's own effects come with its pictures,
/// so that a slow line still plays the sound of what it shows.
enum class Want {
  titleSounds,      ///< The click of the title's play.
  comicSounds,      ///< The comic's own effect, as it opens.
  homeSounds,       ///< What the home plays first: the map, a region, a port, a button.
  departureSounds,  ///< The horn and the crew walking on deck.
  battleSounds,     ///< A battle's opening, its fight's hits and skills, and its end.
  comics,           ///< The intro comic's pictures.
  resident,         ///< The pictures that stay once they have come, which the title does not show.
  home,             ///< The home set, which the departure screen shares.
  ownRegion,        ///< The view of the region that the player is in.
  regions,          ///< The others.
  upgrades,         ///< Both upgrade screens.
  battle,           ///< The battle that the home or the departure screen would start.
  titleTrack,       ///< The title's music.
  effects,          ///< Every other effect.
  homeTrack,        ///< The home's music.
  seaTrack,         ///< That of a region view.
  battleTrack,      ///< That of a battle.
};

/// Once `opened` is open, the likeliest first. `newGame`: the title's play begins a new game.
std::span<const Want> wantsAfter(SceneId opened, bool newGame);

}  // namespace isles::shell
