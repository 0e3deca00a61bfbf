// In the browser a sound comes over HTTP and the browser's own decoder turns it into samples at our
// rate, which our mix then plays like any other.

#include "host/sound_decoding.h"

#include <map>
#include <utility>
#include <vector>

#include <emscripten.h>

namespace isles::host {
namespace {

/// A sound that the browser is decoding.
struct Decoding {
  std::string path;
  std::shared_ptr<Recording> recording;
  SoundFailure failed;
  std::vector<Sample> samples;
};

std::map<int, Decoding>& decodings() {
  static std::map<int, Decoding> byId;
  return byId;
}

void fail(int id, const std::string& why) {
  Decoding decoding = std::move(decodings().extract(id).mapped());
  decoding.failed(engine::AssetError(why));
  decoding.recording->fill({});
}

}  // namespace

// clang-format off
// NOLINTBEGIN: the browser's side, in its own language, whose arrows the preprocessor would split.
EM_JS(void, isles_decode_sound, (int id, const char* bytes, int size, int rate), {
  const data = HEAPU8.slice(bytes, bytes + size).buffer;
  if (!Module.islesSoundDecoder) {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    Module.islesSoundDecoder = new Offline(2, 1, rate);
  }
  Module.islesSoundDecoder.decodeAudioData(data)
    .then(function(audio) {
      const frames = audio.length;
      const left = audio.getChannelData(0);
      const right = audio.numberOfChannels > 1 ? audio.getChannelData(1) : left;
      const samples = new Int16Array(frames * 2);
      for (let i = 0; i < frames; ++i) {
        samples[2 * i] = Math.max(-32768, Math.min(32767, Math.round(left[i] * 32767)));
        samples[2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(right[i] * 32767)));
      }
      const at = _isles_sound_buffer(id, frames);
      HEAP16.set(samples, at >> 1);
      _isles_sound_done(id);
    })
    .catch(function() { _isles_sound_failed(id); });
});
// NOLINTEND
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE Sample* isles_sound_buffer(int id, int frames) {
  std::vector<Sample>& samples = decodings().at(id).samples;
  samples.resize(static_cast<std::size_t>(frames));
  return samples.data();
}

EMSCRIPTEN_KEEPALIVE void isles_sound_done(int id) {
  Decoding decoding = std::move(decodings().extract(id).mapped());
  decoding.recording->fill(std::move(decoding.samples));
}

EMSCRIPTEN_KEEPALIVE void isles_sound_failed(int id) {
  if (!decodings().contains(id)) return;
  fail(id, decodings().at(id).path + " is broken: the browser cannot decode it");
}

}  // extern "C"

void decodeSound(const engine::ApplicationFolder& files, const std::string& path,
                 const std::shared_ptr<Recording>& recording, const SoundFailure& failed) {
  static int lastId = 0;
  const int id = ++lastId;
  decodings().emplace(id, Decoding{path, recording, failed, {}});
  const auto file = files.fetch(path);
  // The file holds this only until it has come, so the two keep each other no longer.
  file->then([id, arrived = file] {
    try {
      if (!arrived->ready()) return;
    } catch (const engine::AssetError& error) {
      fail(id, error.what());
      return;
    }
    const std::string& bytes = arrived->contents();
    isles_decode_sound(id, bytes.data(), static_cast<int>(bytes.size()), kSampleRate);
  });
}

}  // namespace isles::host
