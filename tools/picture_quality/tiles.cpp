/*
 * Measures how far a served picture strays from the baked one and draws the place where it strays
 * most. The comparison premultiplies copies of both, scores them square by square to keep the
 * lowest signal to noise, then goes over alpha separately. The drawing starts again from the
 * straight pictures and the tile that the comparison returned. It relies on both pictures having
 * one size, which only the comparison checks, so the comparison comes first.
 */
#include "picture_quality/tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace isles::tools {
namespace {

// (128 - 64) / 2 = 32 pixels of surroundings on each side of the tile.
constexpr int kContext = (kCrop - kTile) / 2;
constexpr int kMagnify = 8;  // A difference of 4 shows as 32.
constexpr int kGround = 128;

int channelError(host::Rgba a, host::Rgba b) {
  return std::max(
      {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Tiles at the right and bottom edges are cut short: in a picture 100 wide the second tile has 36
// columns. Counting the samples keeps its mean true.
TileError tileError(const host::Pixels& baked, const host::Pixels& served, int x0, int y0) {
  TileError tile{.x = x0, .y = y0};
  double squares = 0;
  int samples = 0;
  for (int y = y0; y < std::min(y0 + kTile, baked.size.height); ++y) {
    for (int x = x0; x < std::min(x0 + kTile, baked.size.width); ++x) {
      const host::Rgba a = baked.at(x, y);
      const host::Rgba b = served.at(x, y);
      for (const int difference : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
        squares += double(difference) * difference;
      }
      samples += 4;
      tile.largest = std::max(tile.largest, channelError(a, b));
    }
  }
  // If every channel is off by 1, squares equals samples and the result is about 48.1 dB. With no
  // difference the default infinity stays, and nothing is divided by zero.
  if (squares > 0) tile.psnr = 10 * std::log10(255.0 * 255.0 * samples / squares);
  return tile;
}

/// Premultiplied over the grey ground, as an opaque pixel.
host::Rgba shown(host::Rgba pixel) {
  // The channel already carries its alpha, so only the ground is weighted: 100 at alpha 128 gives
  // 100 + 63 = 163. A premultiplied channel never exceeds its alpha, which keeps the sum within a
  // byte.
  const auto over = [&](int channel) {
    return static_cast<std::uint8_t>(channel + kGround * (255 - pixel.a) / 255);
  };
  return {over(pixel.r), over(pixel.g), over(pixel.b), 255};
}

// Differences of 32 and more saturate at 255. Alpha shows only through its effect on the
// premultiplied colours.
host::Rgba magnified(host::Rgba a, host::Rgba b) {
  const auto channel = [&](int from, int to) {
    return static_cast<std::uint8_t>(std::min(255, std::abs(from - to) * kMagnify));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

}  // namespace

Comparison compare(const host::Pixels& bakedStraight, const host::Pixels& servedStraight) {
  if (bakedStraight.size.width != servedStraight.size.width ||
      bakedStraight.size.height != servedStraight.size.height) {
    throw std::runtime_error("the pictures differ in size");
  }
  host::Pixels baked = bakedStraight;
  host::Pixels served = servedStraight;
  baked.premultiply();
  served.premultiply();

  Comparison comparison;
  for (int y = 0; y < baked.size.height; y += kTile) {
    for (int x = 0; x < baked.size.width; x += kTile) {
      const TileError tile = tileError(baked, served, x, y);
      // Strictly less, so the first of equally bad tiles in row order is kept.
      if (tile.psnr < comparison.worst.psnr) comparison.worst = tile;
    }
  }
  for (std::size_t i = 0; i < baked.data.size(); ++i) {
    const int difference = std::abs(baked.data[i].a - served.data[i].a);
    comparison.alphaError = std::max(comparison.alphaError, difference);
    comparison.alphaPixels += difference != 0;
    // Judged by the baked alpha alone.
    const bool solid = baked.data[i].a == 0 || baked.data[i].a == 255;
    comparison.solidAlphaPixels += difference != 0 && solid;
  }
  return comparison;
}

host::Pixels crops(const host::Pixels& bakedStraight, const host::Pixels& servedStraight,
                   const TileError& tile) {
  host::Pixels baked = bakedStraight;
  host::Pixels served = servedStraight;
  baked.premultiply();
  served.premultiply();
  const int side = kCrop;
  // Shifts the window inwards at an edge: in a picture 1000 wide, a tile at 960 would start at 928
  // but is held at 872. The inner max keeps the clamp's bounds in order when the picture is
  // narrower than the crop.
  const int left = std::clamp(tile.x - kContext, 0, std::max(0, baked.size.width - side));
  const int top = std::clamp(tile.y - kContext, 0, std::max(0, baked.size.height - side));
  const auto pixel = [&](int panel, int x, int y) {
    x += left;
    y += top;
    // Reached only when the picture is smaller than the crop; the excess is opaque black.
    if (x >= baked.size.width || y >= baked.size.height) return host::Rgba{0, 0, 0, 255};
    const host::Rgba a = baked.at(x, y);
    const host::Rgba b = served.at(x, y);
    return panel == 0 ? shown(a) : panel == 1 ? shown(b) : magnified(a, b);
  };

  // Three panels of 128 enlarged 3 times make 1152 columns; the height is 128 + 384 = 512 rows.
  host::Pixels sheet({3 * side * kZoom, side + side * kZoom});
  for (int panel = 0; panel < 3; ++panel) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        sheet.data[static_cast<std::size_t>(y) * sheet.size.width + panel * side + x] =
            pixel(panel, x, y);
      }
    }
    for (int y = 0; y < side * kZoom; ++y) {
      for (int x = 0; x < side * kZoom; ++x) {
        const std::size_t at =
            static_cast<std::size_t>(side + y) * sheet.size.width + panel * side * kZoom + x;
        // Integer division repeats each pixel as a 3 by 3 block, so nothing is smoothed.
        sheet.data[at] = pixel(panel, x / kZoom, y / kZoom);
      }
    }
  }
  return sheet;
}

}  // namespace isles::tools
