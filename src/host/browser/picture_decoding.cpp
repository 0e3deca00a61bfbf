// In the browser a picture comes over HTTP and the browser decodes it: it knows formats that are
// far smaller than png, and does the work off the page's one thread. WebGL then gives its bytes
// back exactly as they were stored, where a canvas would round them through premultiplied alpha,
// and the renderer premultiplies them itself, as on the desktop.

#include "host/picture_decoding.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include <emscripten.h>

#include "host/browser/http_folder.h"

namespace isles::host {
namespace {

/// What the site holds in place of each png.
constexpr std::string_view kServedEnding = ".webp";

std::string servedPath(const std::string& path) {
  const auto dot = path.rfind(".png");
  return dot == path.size() - 4 ? path.substr(0, dot) + std::string(kServedEnding) : path;
}

/// As on the desktop: a damaged header must not ask for gigabytes.
constexpr int kMaxSide = 8192;

class BrowserDecoding;

std::map<int, BrowserDecoding*>& decodings() {
  static std::map<int, BrowserDecoding*> byId;
  return byId;
}

BrowserDecoding* decoding(int id) {
  const auto found = decodings().find(id);
  return found != decodings().end() ? found->second : nullptr;
}

}  // namespace

// clang-format off
// NOLINTBEGIN: the browser's side, in its own language, whose arrows the preprocessor would split.
EM_JS(void, isles_decode_picture, (int id, const char* bytes, int size), {
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)]);
  createImageBitmap(blob, {premultiplyAlpha: "none", colorSpaceConversion: "none"})
    .then(function(bitmap) {
      if (!Module.islesPictureReader) {
        const canvas = document.createElement("canvas");
        const gl = canvas.getContext("webgl", {premultipliedAlpha: false, antialias: false});
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
        Module.islesPictureReader = gl;
      }
      const gl = Module.islesPictureReader;
      const width = bitmap.width;
      const height = bitmap.height;
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      bitmap.close();
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
                              gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
      const pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      // The texture's room goes back at once: the pictures are many and large.
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      const at = _isles_picture_buffer(id, width, height);
      if (!at) return;
      HEAPU8.set(pixels, at);
      _isles_picture_done(id);
    })
    .catch(function() { _isles_picture_failed(id); });
});
// NOLINTEND
// clang-format on

namespace {

class BrowserDecoding final : public PictureDecoding {
 public:
  BrowserDecoding(const engine::ApplicationFolder& files, std::string path,
                  std::optional<engine::Size> size)
      : path_(servedPath(path)), size_(size), file_(files.fetch(path_)) {
    static int lastId = 0;
    decodings().emplace(id_ = ++lastId, this);
    file_->then([id = id_] {
      if (BrowserDecoding* waiting = decoding(id)) waiting->decode();
    });
  }
  BrowserDecoding(const BrowserDecoding&) = delete;
  BrowserDecoding& operator=(const BrowserDecoding&) = delete;
  ~BrowserDecoding() override { decodings().erase(id_); }

  bool ready() override {
    if (failure_) throw engine::AssetError(*failure_);
    return done_;
  }

  const Pixels& pixels() override {
    // The page cannot wait; nothing draws a picture whose atlas is still loading.
    if (!ready()) throw std::logic_error(path_ + " is drawn before it has come");
    return *pixels_;
  }

  /// Null if it is too large to be a picture of ours.
  Rgba* buffer(engine::Size size) {
    if (std::max(size.width, size.height) > kMaxSide || std::min(size.width, size.height) < 1) {
      failure_ = path_ + " is broken: it is too large";
      return nullptr;
    }
    return pixels_.emplace(size).data.data();
  }

  void decoded() {
    try {
      checkAndPrepare(*pixels_, path_, size_);
      done_ = true;
    } catch (const engine::AssetError& error) {
      failure_ = error.what();
    }
  }

  void broken() { failure_ = path_ + " is broken: the browser cannot decode it"; }

 private:
  void decode() {
    try {
      if (!file_->ready()) return;
    } catch (const engine::AssetError& error) {
      failure_ = error.what();
      return;
    }
    const std::string& bytes = file_->contents();
    if (bytes.empty()) {
      failure_ = path_ + " is broken: it is empty";
    } else {
      isles_decode_picture(id_, bytes.data(), static_cast<int>(bytes.size()));
    }
    file_.reset();  // The browser has its own copy.
  }

  std::string path_;
  std::optional<engine::Size> size_;
  std::shared_ptr<engine::PendingFile> file_;
  int id_ = 0;
  std::optional<Pixels> pixels_;
  bool done_ = false;
  std::optional<std::string> failure_;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Rgba* isles_picture_buffer(int id, int width, int height) {
  BrowserDecoding* waiting = decoding(id);
  return waiting ? waiting->buffer({width, height}) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void isles_picture_done(int id) {
  if (BrowserDecoding* waiting = decoding(id)) waiting->decoded();
}

EMSCRIPTEN_KEEPALIVE void isles_picture_failed(int id) {
  if (BrowserDecoding* waiting = decoding(id)) waiting->broken();
}

}  // extern "C"

std::shared_ptr<const void> fetchAhead(const engine::ApplicationFolder& files,
                                       const std::string& path) {
  return files.fetch(servedPath(path));  // The folder hands the same request to the decoding.
}

std::unique_ptr<PictureDecoding> decodePicture(const engine::ApplicationFolder& files,
                                               std::string path, std::optional<engine::Size> size) {
  return std::make_unique<BrowserDecoding>(files, std::move(path), size);
}

}  // namespace isles::host
