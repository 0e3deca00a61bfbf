// In the browser a sound comes over HTTP and is decoded as on the desktop, but on the page's
// thread, which no task may hold for long: a short sound is decoded whole, a few milliseconds at a
// time, each in a task of its own, and a longer one, such as every track, is kept as its mp3 and
// decoded a block at a time as it plays. So the music never holds the program's memory with its
// samples whole, and nothing waits for a sound.

#include "host/sound_decoding.h"

#include <memory>
#include <utility>

#include <emscripten.h>

#include "host/mp3.h"

namespace isles::host {
namespace {

/// Longer ones are kept as their mp3: the tracks and a few fanfares. The shorter are played often
/// and over one another, as the blows of a fight are, where each voice of a kept one would need a
/// decoder of its own; decoded, they hold 9 MB together.
constexpr std::size_t kLongestWhole = 3 * kSampleRate;
/// Of the page's thread, at a time: the page may have a frame to draw in the same turn.
constexpr double kSliceMs = 5;

/// A sound being decoded whole, which owns itself from one slice to the next.
struct Slices {
  Slices(std::shared_ptr<const std::string> bytes, const std::string& path,
         std::shared_ptr<Recording> recording, SoundFailure failed)
      : mp3(std::move(bytes), path), recording(std::move(recording)), failed(std::move(failed)) {}

  WholeMp3 mp3;
  std::shared_ptr<Recording> recording;
  SoundFailure failed;
};

void fail(Recording& recording, const SoundFailure& failed, const engine::AssetError& error) {
  failed(error);
  recording.fill({});
}

void decodeSlice(void* slices) {
  std::unique_ptr<Slices> decoding(static_cast<Slices*>(slices));
  const double until = emscripten_get_now() + kSliceMs;
  try {
    while (decoding->mp3.more()) {
      if (emscripten_get_now() < until) continue;
      emscripten_async_call(decodeSlice, decoding.release(), 0);
      return;
    }
    decoding->recording->fill(decoding->mp3.take());
  } catch (const engine::AssetError& error) {
    fail(*decoding->recording, decoding->failed, error);
  }
}

void decodeArrived(std::shared_ptr<const std::string> bytes, const std::string& path,
                   const std::shared_ptr<Recording>& recording, const SoundFailure& failed) {
  Mp3 mp3(bytes, path);
  if (mp3.length() <= kLongestWhole) {
    emscripten_async_call(decodeSlice, new Slices(std::move(bytes), path, recording, failed), 0);
  } else if (mp3.next().empty()) {  // Its first block says that it can be decoded at all.
    throw engine::AssetError(path + " is broken");
  } else {
    recording->keep(std::move(bytes));
  }
}

}  // namespace

void decodeSound(engine::ApplicationFolder& files, const std::string& path,
                 const std::shared_ptr<Recording>& recording, const SoundFailure& failed) {
  const auto file = files.fetch(path, engine::Need::ahead);  // No sound is waited for.
  // The file holds this only until it has come, so the two keep each other no longer.
  file->then([path, recording, failed, arrived = file] {
    try {
      if (!arrived->ready()) return;
      decodeArrived(std::make_shared<const std::string>(arrived->contents()), path, recording,
                    failed);
    } catch (const engine::AssetError& error) {
      fail(*recording, failed, error);
    }
  });
}

}  // namespace isles::host
