// Says how far a picture as the site serves it strays from the one that the build baked, tile by
// tile, as the renderer sees both: premultiplied. The site's encodings are chosen by it.

#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>

#include <png.h>

#include "picture_quality/tiles.h"

namespace {

using namespace isles;

constexpr const char* kUsage = R"(usage:
  picture-quality BAKED.png SERVED.png [CROPS.png]
      Prints the worst 64-pixel tile's signal to noise (dB), where it lies, its largest difference
      of a channel, and the largest difference of alpha anywhere with how many pixels have one.
      SERVED.png is the served picture decoded again (dwebp -png). CROPS.png gets the worst tile.
)";

// Decodes a whole PNG from memory with libpng's simplified interface. Both steps can fail, and
// either failure throws with the file's name, which main turns into exit status 1.
host::Pixels read(const char* file) {
  std::ifstream stream(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
  png_image image{.version = PNG_IMAGE_VERSION};
  // A file that would not open leaves the stream failed. The begin call reads only the header,
  // which is enough to size the pixels below.
  if (!stream || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw std::runtime_error(std::string("cannot read ") + file);
  }
  // Asking for RGBA makes libpng convert palettes, greys and 16-bit channels, so both pictures
  // arrive in one layout with straight alpha.
  image.format = PNG_FORMAT_RGBA;
  host::Pixels pixels({static_cast<int>(image.width), static_cast<int>(image.height)});
  // A row stride of 0 means rows packed without gaps, as the pixel array holds them.
  const bool read = png_image_finish_read(&image, nullptr, pixels.data.data(), 0, nullptr);
  png_image_free(&image);
  if (!read) throw std::runtime_error(std::string("cannot read ") + file);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    const host::Pixels baked = read(argv[1]);
    const host::Pixels served = read(argv[2]);
    const tools::Comparison comparison = tools::compare(baked, served);
    const tools::TileError& worst = comparison.worst;
    // Equal pictures print "inf dB at 0,0", since no tile then replaces the default worst one.
    std::cout << std::fixed << std::setprecision(1) << worst.psnr << " dB at " << worst.x << ','
              << worst.y << ", off by " << worst.largest << "; alpha off by "
              << comparison.alphaError << " in " << comparison.alphaPixels << " pixels, "
              << comparison.solidAlphaPixels << " of them opaque or clear\n";
    // Takes the straight pictures, because crops premultiplies copies of its own.
    if (argc == 4) host::writePng(tools::crops(baked, served, worst), argv[3]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "picture-quality: " << error.what() << '\n';
    return 1;
  }
}
