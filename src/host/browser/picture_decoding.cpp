// In the browser a picture comes over HTTP and the browser decodes it: it knows formats that are
// far smaller than png, and does the work off the page's one thread. The page's picture workers
// also premultiply the pixels, as the renderer does on the desktop, which leaves the page's thread
// nothing to do to them; what the page decodes itself, where it has no such workers, comes as the
// stored bytes, or bytes that premultiply to the same, and is prepared here.

#include "host/picture_decoding.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <emscripten.h>

#include "host/browser/http_folder.h"
#include "host/upload.h"

// Decodes the picture for the call `id` of `calls`, which hears back below: in bridges.js, which
// says how the browser's pixels come to premultiply to the desktop's.
extern "C" void isles_decode_picture(void* calls, int id, const char* bytes, int size);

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

class BrowserDecoding final : public PictureDecoding {
 public:
  BrowserDecoding(engine::ApplicationFolder& files, std::string path,
                  std::optional<engine::Size> size)
      : path_(servedPath(path)),
        size_(size),
        // Fetched ahead already, as it was expected, where it comes from far.
        file_(files.fetch(path_, engine::Need::waited)),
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

  /// `prepared`: premultiplied and blue first, as the upload takes them.
  void decoded(bool prepared) {
    try {
      if (prepared) {
        checkSize(*pixels_, path_, size_);
      } else {
        checkAndPrepare(*pixels_, path_, size_);
      }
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

EMSCRIPTEN_KEEPALIVE void isles_picture_done(Pictures* calls, int id, bool prepared) {
  if (BrowserDecoding* waiting = decoding(*calls, id)) waiting->decoded(prepared);
}

EMSCRIPTEN_KEEPALIVE void isles_picture_failed(Pictures* calls, int id) {
  if (BrowserDecoding* waiting = decoding(*calls, id)) waiting->broken();
}

}  // extern "C"

std::shared_ptr<const void> fetchAhead(engine::ApplicationFolder& files, const std::string& path,
                                       engine::Need need) {
  // The folder hands the same request to the decoding.
  return files.fetch(servedPath(path), need);
}

std::unique_ptr<PictureDecoding> decodePicture(engine::ApplicationFolder& files, std::string path,
                                               std::optional<engine::Size> size) {
  return std::make_unique<BrowserDecoding>(files, std::move(path), size);
}

}  // namespace isles::host
