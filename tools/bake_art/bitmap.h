#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bake_art/sheet.h"

namespace isles::bake {

struct Place {
  int x = 0;
  int y = 0;
};

/// Premultiplied ARGB pixels, transparent at first.
struct Bitmap {
  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}

  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

Bitmap render(const Drawing& drawing, double scale);
void writePng(const Bitmap& bitmap, const std::filesystem::path& path);

bool isOpaque(const Bitmap& bitmap);

/// Cuts off the transparent margins, but for one pixel for the filter to fade into. Returns where
/// the rest lay.
Place trim(Bitmap& bitmap);

struct Packed {
  Bitmap texture;
  std::vector<Place> places;
};

/// Packs bitmaps into one texture, each framed by copies of its own edge so that filtering never
/// reaches a neighbour. Throws if they don't fit the largest texture.
Packed pack(const std::vector<Bitmap>& bitmaps);

}  // namespace isles::bake
