/*
 * Scales colours by their alpha in place, so a second run would darken translucent pixels again.
 */
#include "host/pixels.h"

namespace isles::host {

void Pixels::premultiply() {
  for (Rgba& pixel : data) {
    if (pixel.a == 255) continue;
    const auto scaled = [&](unsigned channel) {
      // Adding 127 rounds to the nearest: 101 at alpha 128 gives 13055 / 255 = 51.
      return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255);
    };
    pixel =
        pixel.a == 0 ? Rgba{} : Rgba{scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
  }
}

}  // namespace isles::host
