#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "host/pixels.h"
#include "host/sdl.h"

namespace isles::host {

/// Puts a picture into the form that `Upload` takes: premultiplied, and with blue first. Safe on
/// any thread.
void prepareForUpload(Pixels& pixels);

/// Throws AssetError unless the pixels are of `size`, where that is given.
void checkSize(const Pixels& pixels, const std::string& path, std::optional<engine::Size> size);

/// What decoding does once it has the pixels: throws AssetError unless they are of `size`, where
/// that is given, and prepares them for upload.
void checkAndPrepare(Pixels& pixels, const std::string& path, std::optional<engine::Size> size);

/// How long the uploads of pictures may hold up a frame. A picture goes to the GPU a band of rows
/// at a time, and within a frame one band follows another only while the frame's share of time
/// lasts; the first band of a frame always goes, so that every upload ends. A frame is a sixtieth
/// of a second by the clock, whether or not anything is shown in it.
class UploadAllowance {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  /// As much as a frame may take: the whole of each picture at once.
  static UploadAllowance unlimited();

  /// Bands of about `bandBytes` each.
  UploadAllowance(Clock::duration perFrame, std::size_t bandBytes, Now now = &Clock::now);

  /// The rows of one band, for rows of `bytesPerRow`: at least one.
  int bandRows(int bytesPerRow) const;
  /// Runs `band` if the frame still has time for it, and counts the time that it took.
  bool allows(const std::function<void()>& band);

 private:
  Clock::duration perFrame_;
  std::size_t bandBytes_;
  Now now_;
  Clock::time_point frameStart_{};
  Clock::duration spent_{};
  int bands_ = 0;
};

/// A picture on its way into a texture for SDL_RenderGeometry, and for nothing else: SDL may not
/// know its true size. Each call to `more` sends what the allowance lets of it.
class Upload {
 public:
  /// `prepared` must outlive it. Throws `failure`.
  Upload(SDL_Renderer& context, const Pixels& prepared, std::string failure);
  Upload(const Upload&) = delete;
  Upload& operator=(const Upload&) = delete;

  /// True once the whole picture has gone.
  bool more(UploadAllowance& allowance);
  /// The texture, once the whole picture has gone.
  SdlPtr<SDL_Texture> take() { return std::move(texture_); }

 private:
  void band(int rows);

  SDL_Renderer& context_;
  const Pixels& pixels_;
  std::string failure_;
  SdlPtr<SDL_Texture> texture_;
  bool byOpenGl_ = false;
  int rowsSent_ = 0;
};

}  // namespace isles::host
