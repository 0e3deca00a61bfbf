#include "host/mp3.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <mpg123.h>

namespace isles::host {
namespace {

/// Keeps a damaged header from asking for gigabytes.
constexpr std::size_t kLongestExpected = std::size_t{5} * 60 * kSampleRate;

template <typename Bytes>
mpg123_ssize_t readBytes(void* file, void* into, std::size_t size) {
  auto& [bytes, at] = *static_cast<Bytes*>(file);
  const std::size_t count = std::min(size, bytes->size() - at);
  std::copy_n(bytes->data() + at, count, static_cast<char*>(into));
  at += count;
  return static_cast<mpg123_ssize_t>(count);
}

template <typename Bytes>
off_t seekBytes(void* file, off_t offset, int whence) {
  auto& [bytes, at] = *static_cast<Bytes*>(file);
  off_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<off_t>(at);
  if (whence == SEEK_END) to += static_cast<off_t>(bytes->size());
  if (to < 0 || to > static_cast<off_t>(bytes->size())) return -1;
  at = static_cast<std::size_t>(to);
  return to;
}

}  // namespace

void Mp3::Deleter::operator()(mpg123_handle_struct* decoder) const {
  mpg123_delete(decoder);
}

Mp3::Mp3(std::shared_ptr<const std::string> bytes, const std::string& path)
    : bytes_{std::move(bytes)}, decoder_(mpg123_new(nullptr, nullptr)) {
  const engine::AssetError broken(path + " is broken");
  mpg123_handle* decoder = decoder_.get();
  if (!decoder) throw broken;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  mpg123_format_none(decoder);
  mpg123_format(decoder, kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_replace_reader_handle(decoder, readBytes<Bytes>, seekBytes<Bytes>, nullptr);
  // The length is LAME's header's, which the decoding gives exactly.
  if (!open()) throw broken;
  const off_t length = mpg123_length(decoder);
  if (length <= 0 || static_cast<std::size_t>(length) > kLongestExpected) throw broken;
  length_ = static_cast<std::size_t>(length);
}

Mp3::~Mp3() = default;

bool Mp3::open() {
  bytes_.at = 0;
  return mpg123_open_handle(decoder_.get(), &bytes_) == MPG123_OK;
}

std::span<const Sample> Mp3::next() {
  if (!rest_.empty()) return std::exchange(rest_, {});
  return decode();
}

std::span<const Sample> Mp3::decode() {
  // The format comes first, with nothing; a frame that gives nothing more than a few times over is
  // damage.
  for (int tries = 0; tries < 4; ++tries) {
    std::size_t size = 0;
    const int status = mpg123_read(decoder_.get(), block_.data(), sizeof block_, &size);
    if (size > 0) return std::span(block_).first(size / sizeof(Sample));
    if (status == MPG123_DONE) return {};
    if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
  }
  damaged_ = true;
  return {};
}

// The decoder's own seek starts a few frames before, and the state that it builds from them is
// not the one that the whole decoding has there: a mono sound came out up to 1814 off for a few
// frames, and a few samples 1 off even after a seek back to the start. Opened again, the decoder
// is as it was made.
void Mp3::seek(std::size_t at) {
  rest_ = {};
  if (!open()) {
    damaged_ = true;
    return;
  }
  for (std::size_t ahead = std::min(at, length_); ahead > 0;) {
    const auto block = decode();
    if (block.size() > ahead) {
      rest_ = block.subspan(ahead);
      return;
    }
    if (block.empty()) return;
    ahead -= block.size();
  }
}

WholeMp3::WholeMp3(std::shared_ptr<const std::string> bytes, std::string path)
    : mp3_(std::move(bytes), path), path_(std::move(path)) {
  samples_.reserve(mp3_.length());
}

bool WholeMp3::more() {
  const auto block = mp3_.next();
  samples_.insert(samples_.end(), block.begin(), block.end());
  if (!block.empty()) return true;
  if (mp3_.damaged() || samples_.empty()) throw engine::AssetError(path_ + " is broken");
  return false;
}

std::vector<Sample> readMp3(const engine::ApplicationFolder& files, const std::string& path) {
  WholeMp3 mp3(std::make_shared<const std::string>(files.read(path)), path);
  while (mp3.more()) {
  }
  return mp3.take();
}

}  // namespace isles::host
