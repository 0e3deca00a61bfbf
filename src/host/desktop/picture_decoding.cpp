// On the desktop a picture is decoded on a thread of its own.

#include "host/picture_decoding.h"

#include <chrono>
#include <future>
#include <utility>

#include "host/upload.h"

namespace isles::host {
namespace {

class ThreadDecoding final : public PictureDecoding {
 public:
  ThreadDecoding(const engine::ApplicationFolder& files, std::string path,
                 std::optional<engine::Size> size)
      : decoded_(std::async(std::launch::async, [&files, path = std::move(path), size] {
          Pixels pixels = readPng(files, path);
          checkAndPrepare(pixels, path, size);
          return pixels;
        })) {}

  bool ready() override {
    if (decoded_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    decoded_.get();
    return true;
  }
  Prepared prepared() override { return &decoded_.get(); }

 private:
  /// Shared, so that a failure is thrown each time it is asked for.
  std::shared_future<Pixels> decoded_;
};

}  // namespace

std::unique_ptr<PictureDecoding> decodePicture(engine::ApplicationFolder& files, std::string path,
                                               std::optional<engine::Size> size,
                                               engine::Need /*need*/) {
  return std::make_unique<ThreadDecoding>(files, std::move(path), size);
}

std::shared_ptr<const void> fetchAhead(engine::ApplicationFolder& /*files*/,
                                       const std::string& /*path*/, engine::Need /*need*/) {
  return {};  // The disk is at hand.
}

}  // namespace isles::host
