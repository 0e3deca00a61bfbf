#pragma once

#include <limits>

#include "host/pixels.h"

namespace isles::tools {

/// The side of the squares that a picture is judged by: a flaw is seen where it lies, and a large
/// clean atlas must not average it away.
constexpr int kTile = 64;
/// The crops show a tile with half a tile around it, and enlarge it so many times below.
constexpr int kCrop = 2 * kTile;
constexpr int kZoom = 3;

struct TileError {
  int x = 0;  ///< The tile's top left corner.
  int y = 0;
  /// Peak signal to noise over red, green, blue and alpha, premultiplied; infinite if equal.
  double psnr = std::numeric_limits<double>::infinity();
  int largest = 0;  ///< The largest difference of any channel of any pixel in it.
};

struct Comparison {
  TileError worst;      ///< The tile of the lowest signal to noise.
  int alphaError = 0;   ///< The largest difference of alpha anywhere.
  int alphaPixels = 0;  ///< How many pixels' alpha differs.
  /// Of those, how many were wholly opaque or wholly clear, where a picture's ink and its margins
  /// must stay as they are.
  int solidAlphaPixels = 0;
};

/// Compares two pictures of one size, each premultiplied as the renderer does.
Comparison compare(const host::Pixels& baked, const host::Pixels& served);

/// The worst tile and what lies around it, baked, served and their difference magnified, side by
/// side over a grey ground, at full size and again enlarged below.
host::Pixels crops(const host::Pixels& baked, const host::Pixels& served, const TileError& tile);

}  // namespace isles::tools
