#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bake_art/sheet.h"

namespace isles::bake {

/// Writes head/sd and head/hd of the application folder, skipping atlases that haven't changed.
void bakeAtlases(const std::vector<Drawing>& drawings, const std::filesystem::path& appDir);

/// Draws pictures side by side, each in its rectangle and over its name.
void drawContactSheet(const std::vector<Drawing>& drawings, double scale,
                      const std::filesystem::path& png);

/// Writes `stem`.png and `stem`.xml: a typeface in white with a dark outline, at several sizes.
void bakeFont(const std::filesystem::path& typeface, const std::filesystem::path& stem);

}  // namespace isles::bake
