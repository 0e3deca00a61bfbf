/*
 * Tests how a served picture is compared with the baked one, tile by tile, and how the worst tile
 * is cropped for viewing. Both the comparison and the crop start from ground() and a copy with a
 * single changed pixel, so the expected figures can be worked out by hand.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "picture_quality/tiles.h"

namespace isles::tools {
namespace {

using host::Pixels;
using host::Rgba;

/// A picture of two and a bit tiles across, one down, half of it see-through.
Pixels ground() {
  // Tiles are 64 pixels, so the picture is 130 wide and its third tile has just two columns. Rows
  // 0 to 31 are opaque and rows 32 to 63 clear, though both hold the same colour.
  Pixels pixels({2 * kTile + 2, kTile});
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < pixels.size.width; ++x) {
      pixels.data[static_cast<std::size_t>(y) * pixels.size.width + x] =
          y < kTile / 2 ? Rgba{200, 120, 40, 255} : Rgba{200, 120, 40, 0};
    }
  }
  return pixels;
}

Rgba& at(Pixels& pixels, int x, int y) {
  return pixels.data[static_cast<std::size_t>(y) * pixels.size.width + x];
}

TEST(PictureQuality, FindsTheWorstTileAsTheRendererSeesIt) {
  const double full = 255.0 * 255;
  // One changed channel, off by 40, gives a squared error of 1600, shared among the four channels
  // of the tile's pixels. The narrow tile has 2 columns in place of 64, so the same error weighs
  // 32 times as much and costs about 15 dB.
  const struct {
    const char* what;
    int x, y;
    Rgba pixel;
    double psnr;  // Infinite where the renderer shows no difference.
    int tileX, largest, alphaError;
    bool solid = false;  // The baked pixel was opaque or clear.
  } cases[] = {
      {"the colour of a transparent pixel", 3, 40, {0, 255, 0, 0}, INFINITY, 0, 0, 0},
      {"a clear pixel that shows", 3, 40, {200, 120, 40, 8}, 0, 0, 8, 8, true},
      {"a colour in a whole tile",
       70,
       5,
       {160, 120, 40, 255},
       10 * std::log10(full * kTile * kTile * 4 / 1600),
       64,
       40,
       0},
      {"a colour in the narrow last tile",
       129,
       5,
       {160, 120, 40, 255},
       10 * std::log10(full * 2 * kTile * 4 / 1600),
       128,
       40,
       0},
      {"alpha, premultiplied", 10, 5, {200, 120, 40, 215}, 0, 0, 40, 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels served = ground();
    at(served, c.x, c.y) = c.pixel;
    const Comparison comparison = compare(ground(), served);
    // A psnr of 0 in the table means that the figure is not checked.
    if (std::isinf(c.psnr)) {
      EXPECT_TRUE(std::isinf(comparison.worst.psnr));
    } else if (c.psnr > 0) {
      EXPECT_NEAR(comparison.worst.psnr, c.psnr, 1e-9);
    }
    // Without a difference there is no worst tile to place.
    if (!std::isinf(c.psnr)) {
      EXPECT_EQ(comparison.worst.x, c.tileX);
      EXPECT_EQ(comparison.worst.y, 0);
    }
    // Colours count premultiplied: when alpha falls from 255 to 215, a red of 200 loses about 31,
    // so alpha's own 40 is the largest.
    EXPECT_EQ(comparison.worst.largest, c.largest);
    EXPECT_EQ(comparison.alphaError, c.alphaError);
    EXPECT_EQ(comparison.alphaPixels, c.alphaError ? 1 : 0);
    EXPECT_EQ(comparison.solidAlphaPixels, c.solid ? 1 : 0);
  }
}

TEST(PictureQuality, RefusesPicturesOfTwoSizes) {
  EXPECT_THROW(compare(ground(), Pixels({kTile, kTile})), std::runtime_error);
}

TEST(PictureQuality, CropsTheWorstTileWithItsSurroundings) {
  Pixels served = ground();
  at(served, 70, 5) = {160, 120, 40, 255};
  const Pixels sheet = crops(ground(), served, compare(ground(), served).worst);
  // Three crops side by side: the baked picture, the served one and their difference.
  EXPECT_EQ(sheet.size.width, 3 * kCrop * kZoom);
  const int side = kCrop;
  // The crop would begin 32 pixels before the tile, at 32, but stays inside the picture: at 2.
  EXPECT_EQ(sheet.at(68, 5), (Rgba{200, 120, 40, 255}));
  // The changed pixel at 70 lies 68 into a crop that begins at 2.
  EXPECT_EQ(sheet.at(side + 68, 5), (Rgba{160, 120, 40, 255}));
  EXPECT_EQ(sheet.at(2 * side + 68, 5), (Rgba{255, 0, 0, 255}));  // 40, magnified.
  EXPECT_EQ(sheet.at(2 * side + 69, 5), (Rgba{0, 0, 0, 255}));
  // See-through pixels show over grey.
  EXPECT_EQ(sheet.at(1, 40), (Rgba{128, 128, 128, 255}));
}

}  // namespace
}  // namespace isles::tools
