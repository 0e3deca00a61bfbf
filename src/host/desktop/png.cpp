// Pictures by libpng.

#include <algorithm>
#include <memory>

#include <png.h>

#include "host/pixels.h"

namespace isles::host {
namespace {

/// Keeps a damaged header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

}  // namespace

Pixels readPng(const engine::ApplicationFolder& files, const std::string& path) {
  const std::string bytes = files.read(path);
  png_image image{.version = PNG_IMAGE_VERSION};
  // Declared after the image, so it runs before the image goes, and frees libpng's state when any
  // check below throws.
  const std::unique_ptr<png_image, decltype(&png_image_free)> cleanUp(&image, png_image_free);
  const auto broken = [&](const char* why) {
    return engine::AssetError(path + " is broken: " + why);
  };

  if (bytes.empty()) throw broken("it is empty");
  // Reads the header alone, which gives the width and height to check before room for the pixels
  // is taken.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw broken(image.message);
  }
  // A side of 8192 still passes; 8193 is refused.
  if (std::max(image.width, image.height) > kMaxSide) throw broken("it is too large");
  // Set after the header is read, since that fills in the file's own format; the read below
  // converts to this one.
  image.format = PNG_FORMAT_RGBA;
  Pixels pixels({static_cast<int>(image.width), static_cast<int>(image.height)});
  // A row stride of 0 means rows packed without gaps, as Pixels holds them.
  if (!png_image_finish_read(&image, nullptr, pixels.data.data(), 0, nullptr)) {
    throw broken(image.message);
  }
  return pixels;
}

void writePng(const Pixels& pixels, const std::filesystem::path& file) {
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(pixels.size.width),
                  .height = static_cast<png_uint_32>(pixels.size.height),
                  .format = PNG_FORMAT_RGBA};
  if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + file.string() + ": " + image.message);
  }
}

}  // namespace isles::host
