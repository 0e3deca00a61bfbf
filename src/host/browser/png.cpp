// Pictures by stb, which needs neither libpng nor zlib built for the browser.

#include <climits>
#include <cstring>
#include <memory>

#include "host/pixels.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192  // Keeps a damaged header from asking for gigabytes.
#include <stb/stb_image.h>

namespace isles::host {

Pixels readPng(const engine::ApplicationFolder& files, const std::string& path) {
  const std::string bytes = files.read(path);
  const auto broken = [&](const char* why) {
    return engine::AssetError(path + " is broken: " + why);
  };
  if (bytes.empty()) throw broken("it is empty");
  // stb takes the length as an int, so this check must come before the cast below, which could
  // otherwise turn a huge size negative.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw broken("it is too large");

  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks stb for four channels whatever the file stores, so that each pixel fills one
  // Rgba. The owner frees stb's buffer on every way out, also if making the Pixels throws.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!decoded) throw broken(stbi_failure_reason());
  Pixels pixels({width, height});
  // The vector counts pixels, not bytes: a 2 by 3 picture copies 6 * 4 = 24 bytes.
  std::memcpy(pixels.data.data(), decoded.get(), pixels.data.size() * sizeof(Rgba));
  return pixels;
}

}  // namespace isles::host
