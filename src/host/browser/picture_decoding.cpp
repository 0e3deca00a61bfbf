// In the browser a picture comes over HTTP and the browser decodes it: it knows formats that are
// far smaller than png, and does the work off the page's one thread. The renderer premultiplies
// the pixels itself, as on the desktop, so what comes back must be the stored bytes, or bytes that
// premultiply to the same.

#include "host/picture_decoding.h"

#include <algorithm>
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

using Pictures = PendingCalls<BrowserDecoding*>;

/// Null if the picture waits no longer.
BrowserDecoding* decoding(Pictures& calls, int id) {
  BrowserDecoding** found = calls.find(id);
  return found ? *found : nullptr;
}

}  // namespace

// The pixels come from a worker of the page's, which decodes the picture and draws it on a canvas
// of its own, off the page's thread: a canvas keeps its colours premultiplied and hands them back
// divided by alpha again, and that round trip loses nothing that premultiplying would keep if it
// rounds to nearest both ways, so that the renderer's premultiplying gives the desktop's bytes. The
// worker first tries it on every colour at every alpha; where a browser rounds otherwise, or gives
// no such worker, WebGL hands the bytes back exactly, on the page's thread.
// clang-format off
// NOLINTBEGIN: the browser's side, in its own language, whose arrows the preprocessor would split.
EM_JS(void, isles_decode_picture, (void* calls, int id, const char* bytes, int size), {
  if (!Module.islesPictures) Module.islesPictures = (function() {
    const options = {premultiplyAlpha: "none", colorSpaceConversion: "none"};

    function worker() {
      const options = {premultiplyAlpha: "none", colorSpaceConversion: "none"};
      function drawn(bitmap) {
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d", {willReadFrequently: true});
        context.globalCompositeOperation = "copy";
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        return context.getImageData(0, 0, canvas.width, canvas.height).data;
      }
      function premultiplied(pixels) {
        const out = new Uint8Array(pixels.length);
        for (let i = 0; i < pixels.length; i += 4) {
          const alpha = pixels[i + 3];
          for (let c = 0; c < 3; ++c) out[i + c] = alpha === 0 ? 0 : Math.floor((pixels[i + c] * alpha + 127) / 255);
          out[i + 3] = alpha;
        }
        return out;
      }
      const probe = new ImageData(256, 256);
      for (let alpha = 0; alpha < 256; ++alpha) {
        for (let c = 0; c < 256; ++c) probe.data.set([c, 255 - c, (c * 7) & 255, alpha], (alpha * 256 + c) * 4);
      }
      const exact = createImageBitmap(probe, options).then(function(bitmap) {
        const back = premultiplied(drawn(bitmap));
        const want = premultiplied(probe.data);
        return back.every(function(value, i) { return value === want[i]; });
      }).catch(function() { return false; });
      onmessage = function(event) {
        const id = event.data.id;
        exact.then(function(isExact) {
          if (!isExact) return postMessage({id: id, inexact: true});
          return createImageBitmap(event.data.blob, options).then(function(bitmap) {
            const width = bitmap.width;
            const height = bitmap.height;
            const pixels = drawn(bitmap);
            postMessage({id: id, width: width, height: height, pixels: pixels.buffer}, [pixels.buffer]);
          });
        }).catch(function() { postMessage({id: id, failed: true}); });
      };
    }

    let reader = null;
    function byWebGl(blob) {
      return createImageBitmap(blob, options).then(function(bitmap) {
        if (!reader) {
          const canvas = document.createElement("canvas");
          reader = canvas.getContext("webgl", {premultipliedAlpha: false, antialias: false});
          reader.pixelStorei(reader.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
          reader.pixelStorei(reader.UNPACK_COLORSPACE_CONVERSION_WEBGL, reader.NONE);
          reader.pixelStorei(reader.UNPACK_FLIP_Y_WEBGL, false);
          reader.bindTexture(reader.TEXTURE_2D, reader.createTexture());
          reader.bindFramebuffer(reader.FRAMEBUFFER, reader.createFramebuffer());
        }
        const gl = reader;
        const width = bitmap.width;
        const height = bitmap.height;
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        bitmap.close();
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
                                gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
        const pixels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        return {width: width, height: height, pixels: pixels};
      });
    }

    let decoder = null;
    let lastId = 0;
    const waiting = new Map();
    function giveUpOnWorker() {
      if (decoder) decoder.terminate();
      decoder = false;
      for (const entry of waiting.values()) entry.resolve(byWebGl(entry.blob));
      waiting.clear();
    }
    function startWorker() {
      try {
        if (typeof OffscreenCanvas === "undefined" || typeof Worker === "undefined") return false;
        const program = new Blob(["(" + worker.toString() + ")()"], {type: "text/javascript"});
        const started = new Worker(URL.createObjectURL(program));
        started.onmessage = function(event) {
          const answer = event.data;
          const entry = waiting.get(answer.id);
          if (!entry) return;
          waiting.delete(answer.id);
          if (answer.pixels) {
            entry.resolve({width: answer.width, height: answer.height, pixels: new Uint8Array(answer.pixels)});
          } else if (answer.inexact) {
            entry.resolve(byWebGl(entry.blob));
            giveUpOnWorker();
          } else {
            entry.reject(new Error("not decoded"));
          }
        };
        started.onerror = giveUpOnWorker;
        return started;
      } catch (error) {
        return false;
      }
    }
    function pixelsOf(blob) {
      if (decoder === null) decoder = startWorker();
      if (!decoder) return byWebGl(blob);
      const id = ++lastId;
      return new Promise(function(resolve, reject) {
        waiting.set(id, {blob: blob, resolve: resolve, reject: reject});
        decoder.postMessage({id: id, blob: blob});
      });
    }
    return {
      pixelsOf: pixelsOf,
      way: function() { return decoder ? "worker" : "webgl"; },
      decode: function(calls, id, blob) {
        pixelsOf(blob).then(function(decoded) {
          const at = _isles_picture_buffer(calls, id, decoded.width, decoded.height);
          if (!at) return;
          HEAPU8.set(decoded.pixels, at);
          _isles_picture_done(calls, id);
        }).catch(function() { _isles_picture_failed(calls, id); });
      },
    };
  })();
  Module.islesPictures.decode(calls, id, new Blob([HEAPU8.slice(bytes, bytes + size)]));
});
// NOLINTEND
// clang-format on

class BrowserDecoding final : public PictureDecoding {
 public:
  BrowserDecoding(const engine::ApplicationFolder& files, std::string path,
                  std::optional<engine::Size> size)
      : path_(servedPath(path)),
        size_(size),
        file_(files.fetch(path_)),
        calls_(pageCalls(files).pictures),
        id_(calls_.add(this)) {
    file_->then([&calls = calls_, id = id_] {
      if (BrowserDecoding* waiting = decoding(calls, id)) waiting->decode();
    });
  }
  BrowserDecoding(const BrowserDecoding&) = delete;
  BrowserDecoding& operator=(const BrowserDecoding&) = delete;
  ~BrowserDecoding() override { calls_.forget(id_); }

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
    if (std::max(size.width, size.height) > kLongestSide || std::min(size.width, size.height) < 1) {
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
      isles_decode_picture(&calls_, id_, bytes.data(), static_cast<int>(bytes.size()));
    }
    file_.reset();  // The browser has its own copy.
  }

  std::string path_;
  std::optional<engine::Size> size_;
  std::shared_ptr<engine::PendingFile> file_;
  Pictures& calls_;
  int id_;
  std::optional<Pixels> pixels_;
  bool done_ = false;
  std::optional<std::string> failure_;
};

extern "C" {

/// Null if the picture waits no longer, or is too large to be one of ours.
EMSCRIPTEN_KEEPALIVE Rgba* isles_picture_buffer(Pictures* calls, int id, int width, int height) {
  BrowserDecoding* waiting = decoding(*calls, id);
  return waiting ? waiting->buffer({width, height}) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void isles_picture_done(Pictures* calls, int id) {
  if (BrowserDecoding* waiting = decoding(*calls, id)) waiting->decoded();
}

EMSCRIPTEN_KEEPALIVE void isles_picture_failed(Pictures* calls, int id) {
  if (BrowserDecoding* waiting = decoding(*calls, id)) waiting->broken();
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
