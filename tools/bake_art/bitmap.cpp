/*
 * Turns SVG drawings into bitmaps, cuts off their empty margins, packs them into one texture and
 * writes that as a PNG. Pixels stay in Cairo's premultiplied 32-bit form all the way through, and
 * only writePng converts them. Packing relies on stb_rect_pack, whose rectangles keep the order of
 * the bitmaps. Failures to render, fit or write are thrown as runtime_error.
 */
#include "bake_art/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace isles::bake {
namespace {

// The error text in tightestPacking repeats this number and has to change with it.
constexpr int kMaxSide = 4096;
// Each side of a picture gets this border, so two neighbours are at least four pixels apart.
constexpr int kPadding = 2;

// The release function is part of the type, so the pointer carries no extra data, and a null
// pointer is never released.
template <class T, auto Release>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Release), Release>>;

// The surface draws straight into the bitmap's own pixels and doesn't own them. The bitmap must
// outlive it and keep its size.
Owned<cairo_surface_t, &cairo_surface_destroy> surfaceOver(Bitmap& bitmap) {
  return Owned<cairo_surface_t, &cairo_surface_destroy>(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.width,
      bitmap.height, bitmap.width * 4));
}

/// Red, green, blue and alpha, no longer premultiplied.
std::array<png_byte, 4> straight(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0) return {};
  const auto channel = [&](int shift) {
    // Adding half of alpha rounds to the nearest value: a channel of 64 under alpha 128 gives (64
    // * 255 + 64) / 128 = 128.
    return static_cast<png_byte>(((pixel >> shift & 255) * 255 + alpha / 2) / alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<png_byte>(alpha)};
}

bool packInto(std::vector<stbrp_rect>& rects, int width) {
  stbrp_context context;
  // With as many nodes as the target is wide, the packer can't run out of them. They have to live
  // until the packing is done.
  std::vector<stbrp_node> nodes(width);
  stbrp_init_target(&context, width, kMaxSide, nodes.data(), width);
  return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;
}

Place extent(const std::vector<stbrp_rect>& rects) {
  Place corner;
  for (const auto& rect : rects) {
    corner = {std::max(corner.x, rect.x + rect.w), std::max(corner.y, rect.y + rect.h)};
  }
  return corner;
}

/// The packing, of all the widths tried, that makes the smallest texture.
std::vector<stbrp_rect> tightestPacking(std::vector<stbrp_rect> rects) {
  const auto area = [](const auto& packing) { return extent(packing).x * extent(packing).y; };
  std::vector<stbrp_rect> best;
  // Sixteen widths are tried, from 4096 down to 256. On equal areas the wider one, found first, is
  // kept. Each try overwrites the positions left by the one before.
  for (int width = kMaxSide; width >= 256; width -= 256) {
    if (packInto(rects, width) && (best.empty() || area(rects) < area(best))) best = rects;
  }
  if (best.empty()) throw std::runtime_error("the pictures don't fit a texture of 4096 x 4096");
  return best;
}

}  // namespace

Bitmap render(const Drawing& drawing, double scale) {
  // Sizes are rounded to whole pixels: a width of 10.3 at scale 2 gives 21.
  Bitmap bitmap(static_cast<int>(std::lround(drawing.width * scale)),
                static_cast<int>(std::lround(drawing.height * scale)));
  const auto surface = surfaceOver(bitmap);
  const Owned<cairo_t, &cairo_destroy> cairo(cairo_create(surface.get()));
  GError* error = nullptr;
  const Owned<RsvgHandle, &g_object_unref> svg(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(drawing.svg.data()), drawing.svg.size(), &error));
  // The viewport takes the rounded size of the bitmap, so the drawing is fitted to the pixels
  // there are.
  const RsvgRectangle viewport{0, 0, 1.0 * bitmap.width, 1.0 * bitmap.height};
  if (!svg || rsvg_handle_render_document(svg.get(), cairo.get(), &viewport, &error) == 0) {
    // The error is freed on leaving this block, after its message has been copied into the
    // exception.
    const Owned<GError, &g_error_free> cause(error);
    throw std::runtime_error(drawing.sheet.string() + ": " + drawing.name + ": " + cause->message);
  }
  // Cairo must finish any pending drawing before the pixels are read directly.
  cairo_surface_flush(surface.get());
  return bitmap;
}

void writePng(const Bitmap& bitmap, const std::filesystem::path& path) {
  // A bare file name has no parent path. Making it absolute first gives create_directories a real
  // folder.
  std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  std::vector<std::array<png_byte, 4>> pixels(bitmap.pixels.size());
  std::ranges::transform(bitmap.pixels, pixels.begin(), straight);
  // "Fast" leaves the rows unfiltered. Flat colours pack as well so, and load twice as quickly.
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(bitmap.width),
                  .height = static_cast<png_uint_32>(bitmap.height),
                  .format = PNG_FORMAT_RGBA,
                  .flags = PNG_IMAGE_FLAG_FAST};
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

bool isOpaque(const Bitmap& bitmap) {
  return std::ranges::all_of(bitmap.pixels, [](std::uint32_t pixel) { return pixel >> 24 == 255; });
}

Place trim(Bitmap& bitmap) {
  Place first{bitmap.width, bitmap.height};
  Place last;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.at(x, y) == 0) continue;
      first = {std::min(first.x, x), std::min(first.y, y)};
      last = {std::max(last.x, x), std::max(last.y, y)};
    }
  }
  // One empty pixel is kept around the picture where the bitmap has one. If columns 5 to 9 of 20
  // are drawn, columns 4 to 10 remain. A wholly empty bitmap shrinks to at most 2 x 2 pixels at
  // its top left corner.
  first = {std::clamp(first.x - 1, 0, last.x), std::clamp(first.y - 1, 0, last.y)};
  Bitmap rest(std::min(last.x + 2, bitmap.width) - first.x,
              std::min(last.y + 2, bitmap.height) - first.y);
  for (int y = 0; y < rest.height; ++y) {
    std::copy_n(&bitmap.at(first.x, first.y + y), rest.width, &rest.at(0, y));
  }
  bitmap = std::move(rest);
  // The corner is given in the pixels of the bitmap before trimming.
  return first;
}

Packed pack(const std::vector<Bitmap>& bitmaps) {
  std::vector<stbrp_rect> rects(bitmaps.size());
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    rects[i].w = bitmaps[i].width + 2 * kPadding;
    rects[i].h = bitmaps[i].height + 2 * kPadding;
  }
  rects = tightestPacking(rects);

  // The texture is only as large as the packed rectangles reach, not the full width that was
  // tried.
  Packed packed{Bitmap(extent(rects).x, extent(rects).y), {}};
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& bitmap = bitmaps[i];
    const Place place{rects[i].x + kPadding, rects[i].y + kPadding};
    for (int y = -kPadding; y < bitmap.height + kPadding; ++y) {
      for (int x = -kPadding; x < bitmap.width + kPadding; ++x) {
        // Clamping repeats the outermost pixels into the border: columns -2 and -1 copy column 0.
        // Smoothed sampling at the rim then meets the picture's own colours instead of a
        // neighbour's.
        packed.texture.at(place.x + x, place.y + y) =
            bitmap.at(std::clamp(x, 0, bitmap.width - 1), std::clamp(y, 0, bitmap.height - 1));
      }
    }
    packed.places.push_back(place);
  }
  return packed;
}

}  // namespace isles::bake
