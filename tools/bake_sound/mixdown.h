// Turns a recipe into finished sound: lays its layers, adds the room and sets the level.
#pragma once

#include <filesystem>

#include "audio.h"

namespace bake_sound {

/// The same recipe always gives the same samples. Throws on a fault in it, naming the line.
Stereo mix_down(const std::filesystem::path& recipe, const std::filesystem::path& sound_font);

}  // namespace bake_sound
