#pragma once

// Turns a recipe into finished sound: lays its layers, adds the room and sets the level.

#include <filesystem>

#include "bake_sound/audio.h"

namespace isles::bake {

/// The same recipe always gives the same samples. Throws on a fault in it, naming the line.
Stereo mixDown(const std::filesystem::path& recipe, const std::filesystem::path& soundFont);

}  // namespace isles::bake
