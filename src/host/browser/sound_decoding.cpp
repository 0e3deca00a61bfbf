// In the browser a sound comes over HTTP and the browser's own decoder turns it into samples at our
// rate, which our mix then plays like any other.

#include "host/sound_decoding.h"

#include <utility>
#include <vector>

#include <emscripten.h>

#include "host/browser/page_calls.h"

// Decodes the sound at `rate` for the call `id` of `calls`, which hears back below: in bridges.js.
extern "C" void isles_decode_sound(void* calls, int id, const char* bytes, int size, int rate);

namespace isles::host {
namespace {

using Sounds = PendingCalls<SoundCall>;

void fail(SoundCall decoding, const std::string& why) {
  decoding.failed(engine::AssetError(why));
  decoding.recording->fill({});
}

}  // namespace

extern "C" {

/// Null if the sound waits no longer.
EMSCRIPTEN_KEEPALIVE Sample* isles_sound_buffer(Sounds* calls, int id, int frames) {
  SoundCall* decoding = calls->find(id);
  if (!decoding) return nullptr;
  decoding->samples.resize(static_cast<std::size_t>(frames));
  return decoding->samples.data();
}

EMSCRIPTEN_KEEPALIVE void isles_sound_done(Sounds* calls, int id) {
  if (auto decoding = calls->take(id)) decoding->recording->fill(std::move(decoding->samples));
}

EMSCRIPTEN_KEEPALIVE void isles_sound_failed(Sounds* calls, int id) {
  if (auto decoding = calls->take(id)) {
    const std::string why = decoding->path + " is broken: the browser cannot decode it";
    fail(std::move(*decoding), why);
  }
}

}  // extern "C"

void decodeSound(const engine::ApplicationFolder& files, const std::string& path,
                 const std::shared_ptr<Recording>& recording, const SoundFailure& failed) {
  Sounds& calls = pageCalls(files).sounds;
  const int id = calls.add(SoundCall{path, recording, failed, {}});
  const auto file = files.fetch(path);
  // The file holds this only until it has come, so the two keep each other no longer.
  file->then([&calls, id, arrived = file] {
    try {
      if (!arrived->ready()) return;
    } catch (const engine::AssetError& error) {
      if (auto decoding = calls.take(id)) fail(std::move(*decoding), error.what());
      return;
    }
    const std::string& bytes = arrived->contents();
    isles_decode_sound(&calls, id, bytes.data(), static_cast<int>(bytes.size()), kSampleRate);
  });
}

}  // namespace isles::host
