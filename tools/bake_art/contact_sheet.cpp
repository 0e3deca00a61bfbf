/*
 * Lays rendered pictures out in rows, draws the rectangles and labels behind them as one SVG, then
 * blends the pictures onto it. The pictures are rendered first because their pixel sizes decide
 * the layout. One pass both places a cell and writes its SVG, and the positions are kept for the
 * blending at the end.
 */
#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"
#include "bake_art/parallel.h"

namespace isles::bake {
namespace {

constexpr int kSheetWidth = 1800;
constexpr int kGap = 10;
constexpr int kLabelHeight = 16;
constexpr int kLetterWidth = 6;

// Source-over for premultiplied pixels. The picture must lie wholly inside the sheet, since
// nothing is clipped here.
void blendOnto(Bitmap& sheet, const Bitmap& picture, Place place) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t over = picture.at(x, y);
      std::uint32_t& under = sheet.at(place.x + x, place.y + y);
      std::uint32_t left = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Under a pixel of alpha 128, a channel of 200 keeps 200 * 127 / 255 = 99. Rounding down
        // keeps the sum within 255, so no channel carries into the next.
        left |= ((under >> shift) & 255) * (255 - (over >> 24)) / 255 << shift;
      }
      under = over + left;
    }
  }
}

}  // namespace

void drawContactSheet(const std::vector<Drawing>& drawings, double scale,
                      const std::filesystem::path& png) {
  if (drawings.empty()) throw std::runtime_error("no picture matches");
  std::vector<Bitmap> bitmaps(drawings.size());
  parallelFor(drawings.size(), [&](std::size_t i) { bitmaps[i] = render(drawings[i], scale); });

  Drawing backdrop;
  std::ostringstream cells;
  std::vector<Place> places;
  Place pen{kGap, kGap};
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    const Bitmap& bitmap = bitmaps[i];
    const int width =
        std::max(bitmap.width, kLetterWidth * static_cast<int>(drawings[i].name.size()));
    // A picture too wide for any row still gets one, as a row's first cell never wraps. The new
    // row starts below the tallest cell so far.
    if (pen.x > kGap && pen.x + width > kSheetWidth) pen = {kGap, backdrop.height};
    places.push_back(pen);
    cells << "<rect fill='#8fa39a' x='" << pen.x << "' y='" << pen.y << "' width='" << bitmap.width
          << "' height='" << bitmap.height << "'/><text x='" << pen.x << "' y='"
          << pen.y + bitmap.height + kLabelHeight - 3 << "'>" << drawings[i].name << "</text>";
    pen.x += width + kGap;
    backdrop.width = std::max(backdrop.width, pen.x);
    backdrop.height = std::max(backdrop.height, pen.y + bitmap.height + kLabelHeight + kGap);
  }
  backdrop.svg =
      "<svg xmlns='http://www.w3.org/2000/svg' font-family='Yanone Kaffeesatz' font-size='15' "
      "fill='#fff'><rect width='100%' height='100%' fill='#55665f'/>" +
      cells.str() + "</svg>";

  // Scale 1, because the cells were measured in pixels of bitmaps that are already scaled.
  Bitmap sheet = render(backdrop, 1);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) blendOnto(sheet, bitmaps[i], places[i]);
  writePng(sheet, png);
}

}  // namespace isles::bake
