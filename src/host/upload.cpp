/*
 * Sends prepared pictures into textures in bands of rows, so that a large one can be spread over
 * several frames. `Upload` makes the texture when constructed, through OpenGL where it can and
 * through SDL otherwise; `more` then asks `UploadAllowance` before each band, and `band` advances
 * the row count that ends the loop. Uploads that use one allowance share its time and band count,
 * which last until `beginFrame` clears them.
 */
#include "host/upload.h"

#include <algorithm>
#include <limits>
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

/// Makes room for the picture in the texture, behind SDL's back. Unlike SDL, this lets the driver
/// keep it in the window's own byte order; without a graphics card, Mesa then draws upright
/// pictures at twice the speed. False if it can't be done.
bool makeRoomByOpenGl(SDL_Renderer& context, SDL_Texture& texture, engine::Size size) {
  float right = 0;
  float bottom = 0;
  if (!usesOpenGl(context) || SDL_GL_BindTexture(&texture, &right, &bottom) != 0) return false;
  // SDL gives the picture's edges as fractions of the storage: 3 columns padded to 4 would give
  // 0.75, and only an exact fit gives 1.
  const bool unpadded = right == 1 && bottom == 1;
  if (unpadded) {
    // The null pointer reserves room without sending pixels. SDL still takes the texture for 3 by
    // 3, so `band` must fill it through OpenGL too.
    openGl<decltype(glTexImage2D)>("glTexImage2D")(
        GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  }
  SDL_GL_UnbindTexture(&texture);
  return unpadded && openGl<decltype(glGetError)>("glGetError")() == GL_NO_ERROR;
}

}  // namespace

void prepareForUpload(Pixels& pixels) {
  pixels.premultiply();
  // From here on `r` holds blue, to match SDL_PIXELFORMAT_BGRA32 and GL_BGRA; a second call would
  // swap it back.
  for (Rgba& pixel : pixels.data) std::swap(pixel.r, pixel.b);
}

void checkSize(engine::Size got, const std::string& path, std::optional<engine::Size> size) {
  if (size && got != *size) {
    throw engine::AssetError(path + " is not of the size that its descriptor gives");
  }
}

void checkAndPrepare(Pixels& pixels, const std::string& path, std::optional<engine::Size> size) {
  // Checked first, so that a picture of the wrong size throws with its pixels unchanged.
  checkSize(pixels.size, path, size);
  prepareForUpload(pixels);
}

UploadAllowance UploadAllowance::unlimited() {
  constexpr auto kAll = Clock::duration::max();
  return {{kAll, kAll, kAll}, std::numeric_limits<std::size_t>::max()};
}

UploadAllowance::UploadAllowance(Shares shares, std::size_t bandBytes, Now now)
    : shares_(shares), bandBytes_(bandBytes), now_(std::move(now)) {
  // The order matters, as `starting` builds on the raised `waited`: shares of 4, 2 and 3 ms become
  // 4, 4 and 4.
  shares_.waited = std::max(shares_.perFrame, shares_.waited);
  shares_.starting = std::max(shares_.waited, shares_.starting);
}

void UploadAllowance::beginFrame() {
  begun_ = now_();
  spent_ = {};
  bands_ = 0;
}

int UploadAllowance::bandRows(int bytesPerRow) const {
  // With bands of 65536 bytes, rows of 4000 bytes go 16 at a time. A row larger than a band gives
  // 0, which the clamp raises to 1, or the upload would never advance.
  const std::size_t rows = bandBytes_ / static_cast<std::size_t>(std::max(bytesPerRow, 1));
  return static_cast<int>(std::clamp<std::size_t>(rows, 1, std::numeric_limits<int>::max()));
}

bool UploadAllowance::allows(const std::function<void()>& band, bool waited) {
  const Clock::time_point start = now_();
  if (bands_ > 0) {
    // While the game starts, what a scene waits for has the frame until it has lasted its share,
    // and never less than it would have otherwise.
    const bool spent = spent_ >= (waited ? shares_.waited : shares_.perFrame) &&
                       (!waited || !starting_ || start - begun_ >= shares_.starting);
    // With 4 ms per frame and 8 ms for what is waited for, after 5 ms of bands a picture that
    // nobody waits for stops here, while a waited one goes on.
    if (spent) return false;
  }
  band();
  ++bands_;
  // Counted once the band is done, so the last band of a frame may overrun the share.
  spent_ += now_() - start;
  return true;
}

Upload::Upload(SDL_Renderer& context, Prepared prepared, std::string failure)
    : context_(context), prepared_(prepared), failure_(std::move(failure)) {
  if (const Pixels* const* pixels = std::get_if<const Pixels*>(&prepared_)) {
    size_ = (*pixels)->size;
  } else {
    size_ = std::get<const HeldPicture*>(prepared_)->size();
  }
  const auto create = [&](engine::Size size) {
    return own(SDL_CreateTexture(&context_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC,
                                 size.width, size.height),
               failure_);
  };
  // A small texture is enough to get a texture object from SDL; if OpenGL cannot enlarge it, one
  // of the full size replaces it.
  texture_ = create(kProbe);
  byOpenGl_ = makeRoomByOpenGl(context_, *texture_, size_);
  if (!byOpenGl_) texture_ = create(size_);
  // These settings belong to the texture, so they wait until the final one is chosen; set on a
  // probe that is replaced, they would be lost.
  if (SDL_SetTextureBlendMode(texture_.get(), premultipliedBlend()) != 0 ||
      SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear) != 0) {
    throw SdlError(failure_);
  }
}

bool Upload::more(UploadAllowance& allowance, bool waited) {
  const int height = size_.height;
  const int rows = allowance.bandRows(size_.width * static_cast<int>(sizeof(Rgba)));
  // The last band is cut to what is left: 100 rows in bands of 16 go as six bands and then 4 rows.
  while (rowsSent_ < height &&
         allowance.allows([&] { band(std::min(rows, height - rowsSent_)); }, waited)) {
  }
  return rowsSent_ == height;
}

void Upload::band(int rows) {
  if (const HeldPicture* const* held = std::get_if<const HeldPicture*>(&prepared_)) {
    if (SDL_GL_BindTexture(texture_.get(), nullptr, nullptr) != 0) throw SdlError(failure_);
    (*held)->sendRows(rowsSent_, rows);
    SDL_GL_UnbindTexture(texture_.get());
    rowsSent_ += rows;
    return;
  }
  const Pixels& pixels = *std::get<const Pixels*>(prepared_);
  // The cast comes before the product, so that the offset is not reckoned in int, which could
  // overflow.
  const Rgba* first = pixels.data.data() + static_cast<std::size_t>(rowsSent_) * size_.width;
  if (byOpenGl_) {
    float right = 0;
    float bottom = 0;
    if (SDL_GL_BindTexture(texture_.get(), &right, &bottom) != 0) throw SdlError(failure_);
    // SDL may have left a row length from its own updates; 0 means that rows of `size_.width`
    // pixels follow one another without gaps.
    openGl<decltype(glPixelStorei)>("glPixelStorei")(GL_UNPACK_ROW_LENGTH, 0);
    openGl<decltype(glTexSubImage2D)>("glTexSubImage2D")(
        GL_TEXTURE_2D, 0, 0, rowsSent_, size_.width, rows, GL_BGRA, GL_UNSIGNED_BYTE, first);
    SDL_GL_UnbindTexture(texture_.get());
    if (openGl<decltype(glGetError)>("glGetError")() != GL_NO_ERROR) throw SdlError(failure_);
  } else {
    const SDL_Rect rect{0, rowsSent_, size_.width, rows};
    if (SDL_UpdateTexture(texture_.get(), &rect, first, pixels.bytesPerRow()) != 0) {
      throw SdlError(failure_);
    }
  }
  rowsSent_ += rows;
}

}  // namespace isles::host
