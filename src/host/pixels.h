#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/device.h"

namespace isles::host {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

/// A picture in main memory, row by row from the top.
struct Pixels {
  explicit Pixels(engine::Size size)
      : size(size), data(static_cast<std::size_t>(size.width) * size.height) {}

  int bytesPerRow() const { return size.width * static_cast<int>(sizeof(Rgba)); }
  Rgba at(int x, int y) const { return data[static_cast<std::size_t>(y) * size.width + x]; }
  void premultiply();

  engine::Size size;
  std::vector<Rgba> data;
};

/// No picture of ours has a longer side, so a damaged header must not ask for more room than that.
inline constexpr int kLongestSide = 8192;

/// Safe on any thread. Throws AssetError.
Pixels readPng(const engine::ApplicationFolder& files, const std::string& path);
void writePng(const Pixels& pixels, const std::filesystem::path& file);

}  // namespace isles::host
