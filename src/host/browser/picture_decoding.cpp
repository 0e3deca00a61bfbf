// In the browser a picture comes over HTTP and the browser decodes it: it knows formats that are
// far smaller than png, and does the work off the page's one thread. The page's picture workers
// also premultiply the pixels, as the renderer does on the desktop, and the page keeps what they
// hand back and sends it to the GPU from there, band by band, so that the page's thread neither
// copies a picture into the program's memory nor clears room for it there, and that memory does
// not grow by the largest pictures. What the page decodes itself, where it has no such workers,
// comes into the program's memory as the stored bytes, or bytes that premultiply to the same, and
// is prepared here.

#include "host/picture_decoding.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <emscripten.h>

#include "host/browser/http_folder.h"
#include "host/upload.h"

// Decodes the picture of the file at `path` for the call `id` of `calls`, which hears back below:
// in picture_decoding.js and web/pictures.js, which say how the browser's pixels come to
// premultiply to the desktop's, and how the page may have decoded the same bytes already. Unless
// `waited`, no scene waits for it yet: the page then decodes it only while it has room for what a
// scene may come to wait for, until isles_raise_picture.
extern "C" void isles_decode_picture(void* calls, int id, const char* path, const char* bytes,
                                     int size, bool waited);
extern "C" void isles_raise_picture(void* calls, int id);
/// The page's side of what it holds of a decoded picture, by the number that it gave it.
extern "C" void isles_picture_rows(int held, int first, int count);
extern "C" void isles_picture_release(int held);

namespace isles::host {
namespace {

/// What the site holds in place of each png.
constexpr std::string_view kServedEnding = ".webp";

std::string servedPath(const std::string& path) {
  const auto dot = path.rfind(".png");
  return dot == path.size() - 4 ? path.substr(0, dot) + std::string(kServedEnding) : path;
}

using Pictures = PendingCalls<BrowserDecoding*>;

/// A picture that the page holds, prepared, until the decoding lets it go.
class PagePicture final : public HeldPicture {
 public:
  PagePicture(int held, engine::Size size) : held_(held), size_(size) {}
  PagePicture(const PagePicture&) = delete;
  PagePicture& operator=(const PagePicture&) = delete;
  ~PagePicture() override { isles_picture_release(held_); }

  engine::Size size() const override { return size_; }
  void sendRows(int first, int count) const override { isles_picture_rows(held_, first, count); }

 private:
  int held_;
  engine::Size size_;
};

/// Whether a picture of `size` may be one of ours.
bool fits(engine::Size size) {
  return std::max(size.width, size.height) <= kLongestSide &&
         std::min(size.width, size.height) >= 1;
}

/// Null if the picture waits no longer.
BrowserDecoding* decoding(Pictures& calls, int id) {
  BrowserDecoding** found = calls.find(id);
  return found ? *found : nullptr;
}

}  // namespace

class BrowserDecoding final : public PictureDecoding {
 public:
  BrowserDecoding(engine::ApplicationFolder& files, std::string path,
                  std::optional<engine::Size> size, engine::Need need)
      : files_(files),
        path_(servedPath(path)),
        size_(size),
        // Fetched ahead already, as it was expected, where it comes from far: an atlas ahead of
        // need keeps its picture so, which would otherwise be raised as its descriptor came.
        file_(files.fetch(path_, need)),
        calls_(pageCalls(files).pictures),
        id_(calls_.add(this)),
        waited_(need == engine::Need::waited) {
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

  /// The page has its bytes to decode once the file is here.
  bool fetched() override { return !file_ || failure_.has_value(); }

  void waitedFor() override {
    if (waited_) return;
    waited_ = true;
    if (file_) {
      files_.fetch(path_, engine::Need::waited);  // Raised, if it is still on its way.
    } else if (!done_ && !failure_) {
      isles_raise_picture(&calls_, id_);  // The page has it to decode.
    }
  }

  Prepared prepared() override {
    // The page cannot wait; nothing draws a picture whose atlas is still loading.
    if (!ready()) throw std::logic_error(path_ + " is drawn before it has come");
    if (held_) return &*held_;
    return &*pixels_;
  }

  /// Room for the pixels as the page decoded them itself, to be prepared here. Null if they are
  /// too large to be a picture of ours.
  Rgba* buffer(engine::Size size) {
    if (!fits(size)) {
      failure_ = path_ + " is broken: it is too large";
      return nullptr;
    }
    return pixels_.emplace(size).data.data();
  }

  /// Once the pixels are in `buffer`.
  void decoded() {
    try {
      checkAndPrepare(*pixels_, path_, size_);
      done_ = true;
    } catch (const engine::AssetError& error) {
      failure_ = error.what();
    }
  }

  /// Takes the prepared picture that the page holds as `held`, and lets it go when done with it.
  /// False if the picture is not of its size, or too large to be one of ours: the page lets it go.
  bool held(int held, engine::Size size) {
    if (!fits(size)) {
      failure_ = path_ + " is broken: it is too large";
      return false;
    }
    try {
      checkSize(size, path_, size_);
    } catch (const engine::AssetError& error) {
      failure_ = error.what();
      return false;
    }
    held_.emplace(held, size);
    done_ = true;
    return true;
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
      isles_decode_picture(&calls_, id_, path_.c_str(), bytes.data(),
                           static_cast<int>(bytes.size()), waited_);
    }
    file_.reset();  // The browser has its own copy.
  }

  engine::ApplicationFolder& files_;
  std::string path_;
  std::optional<engine::Size> size_;
  std::shared_ptr<engine::PendingFile> file_;
  Pictures& calls_;
  int id_;
  std::optional<Pixels> pixels_;  ///< Or
  std::optional<PagePicture> held_;
  bool done_ = false;
  std::optional<std::string> failure_;
  bool waited_;  ///< Whether a scene waits for it.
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

/// False if the picture waits no longer, or is not one of ours: the page then lets it go.
EMSCRIPTEN_KEEPALIVE bool isles_picture_held(Pictures* calls, int id, int held, int width,
                                             int height) {
  BrowserDecoding* waiting = decoding(*calls, id);
  return waiting && waiting->held(held, {width, height});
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
                                               std::optional<engine::Size> size,
                                               engine::Need need) {
  return std::make_unique<BrowserDecoding>(files, std::move(path), size, need);
}

}  // namespace isles::host
