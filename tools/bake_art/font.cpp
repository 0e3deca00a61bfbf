/*
 * Bakes a typeface into a texture and an XML descriptor. FreeType renders a letter twice at a
 * given size, as fill and as stroked outline, and the two are merged into one premultiplied
 * bitmap. The descriptor is built alongside, but positions in the texture are added only after
 * packing. The face's current size and its single glyph slot are shared state, so the size must be
 * set before rasterizing, and each load overwrites the one before.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <ft2build.h>
#include <pugixml.hpp>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"
#include "bake_common/files.h"

namespace isles::bake {
namespace {

/// Pixels to the em. No text is drawn at much less than two thirds of a strike, so none shimmers.
constexpr std::array kStrikes{16, 24, 36, 54, 80};
// The stroker's radius. At size 36 it is 36 * 0.07 = 2.52 pixels, passed to FreeType in 64ths as
// 161.
constexpr double kOutlineEm = 0.07;
// Red, green, blue, in the order in which draw() shifts them into a pixel.
constexpr std::array<std::uint32_t, 3> kOutlineColour{0x2b, 0x1a, 0x12};
// Embedded bitmaps are refused because the stroker and the stretching of digits need outlines.
constexpr FT_Int32 kUnhinted = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

std::vector<char32_t> alphabet() {
  std::vector<char32_t> letters;
  for (char32_t letter = U' '; letter <= U'~'; ++letter) letters.push_back(letter);
  letters.push_back(U'’');
  return letters;
}

using Glyph = std::unique_ptr<FT_GlyphRec, decltype(&FT_Done_Glyph)>;

// Takes a position relative to the pen, with y pointing down, while FreeType's `top` counts
// upwards from the baseline. Positions outside the glyph's bitmap give 0.
int coverage(const Glyph& glyph, int x, int y) {
  const auto& image = *reinterpret_cast<FT_BitmapGlyph>(glyph.get());
  const auto column = static_cast<unsigned>(x - image.left);
  const auto row = static_cast<unsigned>(y + image.top);
  // Negative positions have become huge unsigned numbers, so one comparison covers both sides.
  if (column >= image.bitmap.width || row >= image.bitmap.rows) return 0;
  return image.bitmap.buffer[row * image.bitmap.pitch + column];
}

class Typeface {
 public:
  explicit Typeface(const std::filesystem::path& path) : name_(path.string()) {
    FT_Library library = nullptr;
    check(FT_Init_FreeType(&library));
    // Handed over at once, so that a failure further down still releases the library.
    library_.reset(library);
    check(FT_New_Face(library, path.c_str(), 0, &face_));
    FT_Stroker stroker = nullptr;
    check(FT_Stroker_New(library, &stroker));
    stroker_.reset(stroker);
  }

  double advanceEm(char32_t letter) const { return inEm(metrics(letter).horiAdvance); }
  // The top of an H above the baseline.
  double capHeightEm() const { return inEm(metrics(U'H').horiBearingY); }

  /// The outlined letter, and where its corner lies from the pen on the baseline.
  std::pair<Bitmap, Place> draw(char32_t letter, int size) const {
    check(FT_Set_Pixel_Sizes(face_, 0, size));
    FT_Stroker_Set(stroker_.get(), static_cast<FT_Fixed>(size * kOutlineEm * 64),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    const Glyph fill = rasterize(letter, false);
    const Glyph outline = rasterize(letter, true);

    const auto& box = *reinterpret_cast<FT_BitmapGlyph>(outline.get());
    // One transparent pixel is left on each side. An outline with left 2 and top 20 gives the
    // corner (1, -21), and its first pixel lands at (1, 1) in the bitmap.
    const Place corner{box.left - 1, -box.top - 1};
    Bitmap bitmap(static_cast<int>(box.bitmap.width) + 2, static_cast<int>(box.bitmap.rows) + 2);
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        const int white = coverage(fill, corner.x + x, corner.y + y);
        // The outline shows only where the fill leaves room. With 100 of white over a full
        // outline, dark is 155, alpha 255 and red 100 + 43 * 155 / 255 = 126.
        const int dark = coverage(outline, corner.x + x, corner.y + y) * (255 - white) / 255;
        std::uint32_t pixel = white + dark;
        for (const auto channel : kOutlineColour) {
          pixel = pixel << 8 | (white + channel * dark / 255);
        }
        bitmap.at(x, y) = pixel;
      }
    }
    return {std::move(bitmap), corner};
  }

 private:
  void check(FT_Error error) const {
    if (error != 0) throw std::runtime_error(name_ + ": FreeType error " + std::to_string(error));
  }

  double inEm(FT_Pos units) const { return static_cast<double>(units) / face_->units_per_EM; }

  FT_Glyph_Metrics metrics(char32_t letter) const {
    // Unscaled, so in font units, which inEm() divides by the units of an em. The result holds for
    // all sizes.
    check(FT_Load_Char(face_, letter, FT_LOAD_NO_SCALE));
    return face_->glyph->metrics;
  }

  /// Loads a letter at the current size.
  FT_Glyph_Metrics load(char32_t letter) const {
    check(FT_Load_Char(face_, letter, kUnhinted));
    return face_->glyph->metrics;
  }

  /// Stretches a digit from the baseline to the height of the capitals. Text figures rise and fall
  /// like small letters, which makes a counter's 860 read as "86o".
  void lineUp(FT_Glyph digit, const FT_Glyph_Metrics& drawn, FT_Pos capHeight) const {
    constexpr FT_Fixed kOne = 0x10000;
    // Only the height changes. A digit 10 high that reaches 3 below the baseline, next to capitals
    // of 14, is stretched by 1.4. Its foot then lies 4.2 too low, which `lift` makes up for, and
    // its top arrives at 14.
    FT_Matrix stretch{kOne, 0, 0, FT_DivFix(capHeight, drawn.height)};
    FT_Vector lift{0, FT_MulFix(drawn.height - drawn.horiBearingY, stretch.yy)};
    check(FT_Glyph_Transform(digit, &stretch, &lift));
  }

  Glyph rasterize(char32_t letter, bool outlined) const {
    // The H must be loaded before the letter, since FT_Get_Glyph below copies whatever was loaded
    // last.
    const FT_Pos capHeight = load(U'H').horiBearingY;
    const FT_Glyph_Metrics drawn = load(letter);
    FT_Glyph glyph = nullptr;
    check(FT_Get_Glyph(face_->glyph, &glyph));
    if (letter >= U'0' && letter <= U'9') lineUp(glyph, drawn, capHeight);
    // Stroked after the stretch, so that a digit's outline is as thick as a letter's, and before
    // the conversion to a bitmap, which discards the curves. The 1 makes FreeType free the glyph
    // it replaces.
    if (outlined) check(FT_Glyph_Stroke(&glyph, stroker_.get(), 1));
    check(FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1));
    return {glyph, &FT_Done_Glyph};
  }

  std::string name_;
  // Declared before the stroker, so destroyed after it; the stroker must not outlive its library.
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_{nullptr, &FT_Done_FreeType};
  std::unique_ptr<FT_StrokerRec_, decltype(&FT_Stroker_Done)> stroker_{nullptr, &FT_Stroker_Done};
  FT_Face face_ = nullptr;  // Owned by the library.
};

}  // namespace

void bakeFont(const std::filesystem::path& typeface, const std::filesystem::path& stem) {
  const Typeface face(typeface);
  pugi::xml_document descriptor;
  pugi::xml_node font = descriptor.append_child("font");
  font.append_attribute("capHeight") = face.capHeightEm();

  std::vector<Bitmap> bitmaps;
  // Runs parallel to `bitmaps`: entry i is the descriptor's node for bitmap i.
  std::vector<pugi::xml_node> images;
  for (const char32_t letter : alphabet()) {
    pugi::xml_node glyph = font.append_child("glyph");
    glyph.append_attribute("code") = static_cast<unsigned>(letter);
    glyph.append_attribute("advance") = face.advanceEm(letter);
    // A space has an advance but nothing to draw, so it gets no strikes.
    if (letter == U' ') continue;
    for (const int size : kStrikes) {
      auto [bitmap, corner] = face.draw(letter, size);
      pugi::xml_node image = images.emplace_back(glyph.append_child("strike"));
      image.append_attribute("size") = size;
      image.append_attribute("left") = corner.x;
      image.append_attribute("top") = corner.y;
      image.append_attribute("width") = bitmap.width;
      image.append_attribute("height") = bitmap.height;
      bitmaps.push_back(std::move(bitmap));
    }
  }

  Packed packed = pack(bitmaps);
  for (std::size_t i = 0; i < images.size(); ++i) {
    images[i].append_attribute("x") = packed.places[i].x;
    images[i].append_attribute("y") = packed.places[i].y;
  }
  font.append_attribute("width") = packed.texture.width;
  font.append_attribute("height") = packed.texture.height;
  writePng(packed.texture, stem.string() + ".png");
  std::ostringstream text;
  descriptor.save(text);
  writeFile(stem.string() + ".xml", text.str());
}

}  // namespace isles::bake
