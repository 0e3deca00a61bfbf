#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace isles::bake {

/// One picture as an SVG document that refers to nothing outside itself.
struct Drawing {
  std::string name;
  std::string atlas;
  int width = 0;
  int height = 0;
  /// Of the tier's pixels: below 1 for a smooth picture, baked with fewer and drawn scaled up.
  double density = 1;
  std::string svg;
  std::filesystem::path sheet;
};

/// The pictures that a sheet declares, with clips taken apart into frames (docs/pictures.md).
/// Throws with the sheet's name if it is broken.
std::vector<Drawing> readSheet(const std::filesystem::path& artDir,
                               const std::filesystem::path& sheet);

/// The pictures of every sheet under `artDir`, sorted by name. Throws if a name is used twice.
std::vector<Drawing> readAllSheets(const std::filesystem::path& artDir);

/// A whole sheet as one drawing of its viewBox.
Drawing readView(const std::filesystem::path& artDir, const std::filesystem::path& sheet);

}  // namespace isles::bake
