#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "host/pixels.h"
#include "host/sdl.h"

namespace isles::host {

/// Puts a picture into the form that `Upload` takes: premultiplied, and with blue first. Safe on
/// any thread.
void prepareForUpload(Pixels& pixels);

/// Throws AssetError unless a picture of `got` is of `size`, where that is given.
void checkSize(engine::Size got, const std::string& path, std::optional<engine::Size> size);

/// What decoding does once it has the pixels: throws AssetError unless they are of `size`, where
/// that is given, and prepares them for upload.
void checkAndPrepare(Pixels& pixels, const std::string& path, std::optional<engine::Size> size);

/// How long the uploads of pictures may hold up a frame. A picture goes to the GPU a band of rows
/// at a time, and within a frame one band follows another only while the frame's share of time
/// lasts; the first band of a frame always goes, so that every upload ends. A picture that a scene
/// waits for may have a larger share, counted with the others' in the same frame: nothing else
/// moves on the screen meanwhile but the loader; and a larger one still while the game starts, as
/// nothing at all but the loader has been shown yet. A frame is a pass of the main loop, however
/// many frames of logic it runs: each begins with `beginFrame`.
class UploadAllowance {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  /// The shares of a frame, each at least the one before.
  struct Shares {
    Clock::duration perFrame{};
    /// For what a scene waits for.
    Clock::duration waited{};
    /// For what a scene waits for while the game starts: until the frame has lasted this long
    /// since it began, the game's own work in it counted too, and at least `waited`.
    Clock::duration starting{};
  };

  /// As much as a frame may take: the whole of each picture at once.
  static UploadAllowance unlimited();

  /// Bands of about `bandBytes` each.
  UploadAllowance(Shares shares, std::size_t bandBytes, Now now = &Clock::now);

  /// A new frame, with its shares whole.
  void beginFrame();
  /// Whether the game is starting: what a scene waits for has the share for that.
  void setStarting(bool starting) { starting_ = starting; }

  /// The rows of one band, for rows of `bytesPerRow`: at least one.
  int bandRows(int bytesPerRow) const;
  /// Runs `band` if the frame still has time for it, of a picture that a scene waits for if
  /// `waited`, and counts the time that it took.
  bool allows(const std::function<void()>& band, bool waited = false);

 private:
  Shares shares_;
  std::size_t bandBytes_;
  Now now_;
  bool starting_ = false;
  Clock::time_point begun_{};
  Clock::duration spent_{};
  int bands_ = 0;
};

/// A prepared picture that the device holds outside the program's memory, as the browser's page
/// does what its workers decoded: it sends its rows itself, into the texture that is bound, in the
/// layout that SDL keeps the texture in. So the pixels are never copied into the program's memory.
class HeldPicture {
 public:
  virtual ~HeldPicture() = default;
  virtual engine::Size size() const = 0;
  /// Rows `first` to `first + count`, into the same rows of the bound texture.
  virtual void sendRows(int first, int count) const = 0;
};

/// A picture prepared for upload: its pixels in main memory, or held by the device.
using Prepared = std::variant<const Pixels*, const HeldPicture*>;

/// A picture on its way into a texture for SDL_RenderGeometry, and for nothing else: SDL may not
/// know its true size. Each call to `more` sends what the allowance lets of it.
class Upload {
 public:
  /// `prepared` must outlive it. Throws `failure`.
  Upload(SDL_Renderer& context, Prepared prepared, std::string failure);
  Upload(const Upload&) = delete;
  Upload& operator=(const Upload&) = delete;

  /// True once the whole picture has gone. `waited` if a scene waits for it.
  bool more(UploadAllowance& allowance, bool waited = false);
  /// The texture, once the whole picture has gone.
  SdlPtr<SDL_Texture> take() { return std::move(texture_); }

 private:
  void band(int rows);

  SDL_Renderer& context_;
  Prepared prepared_;
  engine::Size size_{};
  std::string failure_;
  SdlPtr<SDL_Texture> texture_;
  bool byOpenGl_ = false;
  int rowsSent_ = 0;
};

}  // namespace isles::host
