#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/pixels.h"
#include "host/upload.h"

namespace isles::host {

/// A picture of the application folder on its way to the renderer: fetched, decoded and prepared
/// for upload without holding up the frames.
class PictureDecoding {
 public:
  virtual ~PictureDecoding() = default;
  /// Whether it has come. Throws AssetError, each time it is asked.
  virtual bool ready() = 0;
  /// Waits for it where the device can wait. Throws AssetError. Lives as long as the decoding.
  virtual Prepared prepared() = 0;
  /// A scene waits for it from now on, where it was fetched ahead of need.
  virtual void waitedFor() {}
  /// Whether its file has come, and all that is left is the decoding.
  virtual bool fetched() { return ready(); }
};

/// Starts it, with its file fetched as `need` says. It is an error if the picture isn't of `size`,
/// where that is given. `files` must outlive the decoding.
std::unique_ptr<PictureDecoding> decodePicture(engine::ApplicationFolder& files, std::string path,
                                               std::optional<engine::Size> size, engine::Need need);

/// Starts fetching the picture's file ahead of its decoding, where it has far to come; whoever
/// decodes it while what this gives is kept takes that file. `files` must outlive it.
std::shared_ptr<const void> fetchAhead(engine::ApplicationFolder& files, const std::string& path,
                                       engine::Need need);

}  // namespace isles::host
