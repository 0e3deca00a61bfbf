#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/device.h"
#include "host/recording.h"

struct mpg123_handle_struct;

namespace isles::host {

/// An mp3 held in memory, decoded a block at a time to exactly the samples that were encoded, at
/// our rate and in two channels, so that a loop closes without a gap. Each reader needs one of its
/// own; the bytes are shared.
class Mp3 {
 public:
  /// Throws AssetError, naming `path`, if the bytes are no mp3 that it can decode.
  Mp3(std::shared_ptr<const std::string> bytes, const std::string& path);
  Mp3(const Mp3&) = delete;
  Mp3& operator=(const Mp3&) = delete;
  ~Mp3();

  /// In samples.
  std::size_t length() const { return length_; }
  /// The samples that follow, a block of them; empty at the end, or where the file is damaged.
  std::span<const Sample> next();
  /// Whether `next` stopped short of the end, at a damaged frame.
  bool damaged() const { return damaged_; }
  /// To the sample `at`, within the length, from where `next` gives the very samples of the whole
  /// decoding. It decodes from the start up to there: nothing for a loop, which goes back to the
  /// start, and little for the short offsets that a sound starts at.
  void seek(std::size_t at);

 private:
  struct Deleter {
    void operator()(mpg123_handle_struct* decoder) const;
  };

  /// What the decoder reads like a file.
  struct Bytes {
    std::shared_ptr<const std::string> bytes;
    std::size_t at = 0;
  };

  /// Opens the bytes from their start, the decoder as new: false if it cannot.
  bool open();
  std::span<const Sample> decode();

  Bytes bytes_;
  std::unique_ptr<mpg123_handle_struct, Deleter> decoder_;
  std::size_t length_ = 0;
  bool damaged_ = false;
  std::array<Sample, 4096> block_{};
  std::span<const Sample> rest_;  ///< Of the block that a seek went into.
};

/// An mp3 decoded whole, a block at a time, for a device that must not be held for long.
class WholeMp3 {
 public:
  /// Throws AssetError, naming `path`, if the bytes are no mp3 that it can decode.
  WholeMp3(std::shared_ptr<const std::string> bytes, std::string path);

  /// In samples.
  std::size_t length() const { return mp3_.length(); }
  /// Decodes the next block: false once all is. Throws AssetError, naming the path, at a damaged
  /// frame or where there are no samples at all.
  bool more();
  /// All of them, once `more` is false.
  std::vector<Sample> take() { return std::move(samples_); }

 private:
  Mp3 mp3_;
  std::string path_;
  std::vector<Sample> samples_;
};

/// Gives exactly the samples that were encoded. Safe on any thread. Throws AssetError.
std::vector<Sample> readMp3(const engine::ApplicationFolder& files, const std::string& path);

}  // namespace isles::host
