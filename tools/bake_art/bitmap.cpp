#include "bake_art/bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <cairo.h>
#include <librsvg/rsvg.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace isles::bake {
namespace {

constexpr int kMaxSide = 4096;
constexpr int kPadding = 2;

template <class T, auto Release>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Release), Release>>;

Owned<cairo_surface_t, &cairo_surface_destroy> surfaceOver(Bitmap& bitmap) {
  return Owned<cairo_surface_t, &cairo_surface_destroy>(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.width,
      bitmap.height, bitmap.width * 4));
}

bool packInto(std::vector<stbrp_rect>& rects, int width) {
  stbrp_context context;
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
  for (int width = kMaxSide; width >= 256; width -= 256) {
    if (packInto(rects, width) && (best.empty() || area(rects) < area(best))) best = rects;
  }
  if (best.empty()) throw std::runtime_error("the pictures don't fit a texture of 4096 x 4096");
  return best;
}

}  // namespace

Bitmap render(const Drawing& drawing, double scale) {
  Bitmap bitmap(static_cast<int>(std::lround(drawing.width * scale)),
                static_cast<int>(std::lround(drawing.height * scale)));
  const auto surface = surfaceOver(bitmap);
  const Owned<cairo_t, &cairo_destroy> cairo(cairo_create(surface.get()));
  GError* error = nullptr;
  const Owned<RsvgHandle, &g_object_unref> svg(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(drawing.svg.data()), drawing.svg.size(), &error));
  const RsvgRectangle viewport{0, 0, 1.0 * bitmap.width, 1.0 * bitmap.height};
  if (!svg || rsvg_handle_render_document(svg.get(), cairo.get(), &viewport, &error) == 0) {
    const Owned<GError, &g_error_free> cause(error);
    throw std::runtime_error(drawing.sheet.string() + ": " + drawing.name + ": " + cause->message);
  }
  cairo_surface_flush(surface.get());
  return bitmap;
}

void writePng(Bitmap& bitmap, const std::filesystem::path& path) {
  std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  if (cairo_surface_write_to_png(surfaceOver(bitmap).get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Packed pack(const std::vector<Bitmap>& bitmaps) {
  std::vector<stbrp_rect> rects(bitmaps.size());
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    rects[i].w = bitmaps[i].width + 2 * kPadding;
    rects[i].h = bitmaps[i].height + 2 * kPadding;
  }
  rects = tightestPacking(rects);

  Packed packed{Bitmap(extent(rects).x, extent(rects).y), {}};
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& bitmap = bitmaps[i];
    const Place place{rects[i].x + kPadding, rects[i].y + kPadding};
    for (int y = -kPadding; y < bitmap.height + kPadding; ++y) {
      for (int x = -kPadding; x < bitmap.width + kPadding; ++x) {
        packed.texture.at(place.x + x, place.y + y) =
            bitmap.at(std::clamp(x, 0, bitmap.width - 1), std::clamp(y, 0, bitmap.height - 1));
      }
    }
    packed.places.push_back(place);
  }
  return packed;
}

}  // namespace isles::bake
