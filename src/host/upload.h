#pragma once

#include <optional>
#include <string>

#include "host/pixels.h"
#include "host/sdl.h"

namespace isles::host {

/// Puts a picture into the form that `upload` takes: premultiplied, and with blue first. Safe on
/// any thread.
void prepareForUpload(Pixels& pixels);

/// What decoding does once it has the pixels: throws AssetError unless they are of `size`, where
/// that is given, and prepares them for upload.
void checkAndPrepare(Pixels& pixels, const std::string& path, std::optional<engine::Size> size);

/// Makes a texture for SDL_RenderGeometry, and for nothing else: SDL may not know its true size.
/// Throws `failure`.
SdlPtr<SDL_Texture> upload(SDL_Renderer& context, const Pixels& prepared,
                           const std::string& failure);

}  // namespace isles::host
