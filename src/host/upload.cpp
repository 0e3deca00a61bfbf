#include "host/upload.h"

#include <string_view>
#include <utility>

#include <SDL_opengl.h>

namespace isles::host {
namespace {

/// The smallest size that shows whether SDL pads textures to powers of two, as old cards need.
constexpr engine::Size kProbe{3, 3};

template <class Function>
Function* openGl(const char* name) {
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}

bool usesOpenGl(SDL_Renderer& context) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(&context, &info) == 0 && std::string_view(info.name) == "opengl";
}

/// Makes the picture the texture's contents, behind SDL's back. Unlike SDL, this lets the driver
/// keep it in the window's own byte order; without a graphics card, Mesa then draws upright
/// pictures at twice the speed. False if it can't be done.
bool fillByOpenGl(SDL_Renderer& context, SDL_Texture& texture, const Pixels& pixels) {
  float right = 0;
  float bottom = 0;
  if (!usesOpenGl(context) || SDL_GL_BindTexture(&texture, &right, &bottom) != 0) return false;
  const bool unpadded = right == 1 && bottom == 1;
  if (unpadded) {
    openGl<decltype(glPixelStorei)>("glPixelStorei")(GL_UNPACK_ROW_LENGTH, 0);
    openGl<decltype(glTexImage2D)>("glTexImage2D")(GL_TEXTURE_2D, 0, GL_RGBA, pixels.size.width,
                                                   pixels.size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                                                   pixels.data.data());
  }
  SDL_GL_UnbindTexture(&texture);
  return unpadded && openGl<decltype(glGetError)>("glGetError")() == GL_NO_ERROR;
}

}  // namespace

void prepareForUpload(Pixels& pixels) {
  pixels.premultiply();
  for (Rgba& pixel : pixels.data) std::swap(pixel.r, pixel.b);
}

void checkAndPrepare(Pixels& pixels, const std::string& path, std::optional<engine::Size> size) {
  if (size && pixels.size != *size) {
    throw engine::AssetError(path + " is not of the size that its descriptor gives");
  }
  prepareForUpload(pixels);
}

SdlPtr<SDL_Texture> upload(SDL_Renderer& context, const Pixels& prepared,
                           const std::string& failure) {
  const auto check = [&](int status) {
    if (status != 0) throw SdlError(failure);
  };
  const auto create = [&](engine::Size size) {
    return own(SDL_CreateTexture(&context, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC,
                                 size.width, size.height),
               failure);
  };
  auto texture = create(kProbe);
  if (!fillByOpenGl(context, *texture, prepared)) {
    texture = create(prepared.size);
    check(SDL_UpdateTexture(texture.get(), nullptr, prepared.data.data(), prepared.bytesPerRow()));
  }
  check(SDL_SetTextureBlendMode(texture.get(), premultipliedBlend()));
  check(SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear));
  return texture;
}

}  // namespace isles::host
