#pragma once

// The last steps of a mix: its ends and its peaks.

#include "bake_sound/audio.h"

namespace isles::bake {

/// Turns the sound down around each peak above `ceiling`: quickly before it, slowly after it.
void limit(Stereo& sound, double ceiling);

/// Lays what rings on after `length` over the beginning, where it is heard when the loop repeats.
void foldIntoLoop(Stereo& sound, std::size_t length);

/// Cuts off the tail that nobody would hear, for it would keep one of the game's channels busy.
void trimTail(Stereo& sound);

/// An mp3 smears a sharp attack a little way ahead of itself. With no silence there to take it, the
/// file would begin with a click.
void addLeadIn(Stereo& sound);

}  // namespace isles::bake
