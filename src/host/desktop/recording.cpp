/*
 * Decodes a whole mp3 from memory into 16-bit stereo samples at kSampleRate. All its bytes are fed
 * to mpg123 at once, then read out block by block until the decoder runs dry or fails.
 */
#include "host/recording.h"

#include <algorithm>
#include <array>
#include <memory>

#include <mpg123.h>

namespace isles::host {
namespace {

/// Keeps a damaged header from asking for gigabytes.
constexpr off_t kLongestExpected = off_t{5} * 60 * kSampleRate;

}  // namespace

std::vector<Sample> readMp3(const engine::ApplicationFolder& files, const std::string& path) {
  const std::string bytes = files.read(path);
  const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> owner(mpg123_new(nullptr, nullptr),
                                                                       mpg123_delete);
  mpg123_handle* decoder = owner.get();
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // Clears every output format, so that the single one allowed next is what mpg123 must convert
  // to.
  mpg123_format_none(decoder);
  mpg123_format(decoder, kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(decoder);
  int status =
      mpg123_feed(decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());

  std::vector<Sample> samples;
  std::array<Sample, 4096> block;
  // Since nothing more is fed, a status that asks for more input is the ordinary end, not an
  // error.
  while (status == MPG123_OK || status == MPG123_NEW_FORMAT) {
    std::size_t size = 0;
    status = mpg123_read(decoder, block.data(), sizeof block, &size);
    if (status == MPG123_NEW_FORMAT) {
      // An unknown length is negative and reserves nothing; a claimed hour reserves five minutes,
      // and the vector grows past that if the samples really come.
      samples.reserve(std::clamp<off_t>(mpg123_length(decoder), 0, kLongestExpected));
    }
    // Done whatever the status, as the read that ends the loop may still have delivered samples.
    samples.insert(samples.end(), block.data(), block.data() + size / sizeof(Sample));
  }
  if (status == MPG123_ERR || samples.empty()) throw engine::AssetError(path + " is broken");
  samples.shrink_to_fit();
  return samples;
}

}  // namespace isles::host
