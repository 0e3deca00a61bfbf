/*
 * Loads sounds on two workers and feeds the mix to SDL's audio callback. Loading a sound queues
 * its decoding on one worker, and playing it before it is filled queues it on the other as well,
 * so that it needn't wait behind everything loaded earlier. Both tasks share one Recording, which
 * the voices read once it is filled.
 */
#include "host/mixer.h"

#include <utility>

#include "host/sound_decoding.h"
#include "host/system.h"

namespace isles::host {

class Mixer::Sound final : public engine::Sound {
 public:
  Sound(Mixer& mixer, std::string path) : mixer_(mixer), path_(std::move(path)) {
    // With no device the recording counts as filled at once: nothing is decoded, and loaded() is
    // true.
    if (mixer_.device_ == 0) recording_->fill({});
    decodeOn(mixer_.inTurn_);
  }

  std::unique_ptr<engine::Voice> play(const engine::Playback& playback) override {
    decodeOn(mixer_.atOnce_);
    return mixer_.mix_.play(recording_, playback);
  }

  bool loaded() const override { return recording_->filled(); }

 private:
  void decodeOn(Worker& worker) {
    if (recording_->filled()) return;
    // The task holds its own path and a share of the recording, so it may outlive the sound, but
    // not the mixer.
    worker.post([&mixer = mixer_, path = path_, recording = recording_] {
      // A sound may be queued on both workers; the claim lets one of them decode it.
      if (recording->claim()) mixer.decode(path, recording);
    });
  }

  Mixer& mixer_;
  std::string path_;
  std::shared_ptr<Recording> recording_ = std::make_shared<Recording>();
};

Mixer::Mixer(engine::ApplicationFolder& files, engine::Log& log) : files_(files), log_(log) {
  try {
    openDevice();
  } catch (const SdlError& error) {
    log_.warn(error.what());
  }
}

Mixer::~Mixer() {
  // Closed before the members go, as the callback uses mix_ until then.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

std::shared_ptr<engine::Sound> Mixer::load(const std::string& path) {
  return std::make_shared<Sound>(*this, path);
}

void Mixer::openDevice() {
  const std::string failure = "no audio device, so the game will be silent";
  const QuietStderr quiet;
  audio_.emplace(SDL_INIT_AUDIO, failure);
  const SDL_AudioSpec format{
      .freq = kSampleRate,
      .format = AUDIO_F32SYS,
      .channels = 2,
      .samples = 1024,
      .callback =
          [](void* mix, Uint8* bytes, int size) {
            // A Level is two floats, one stereo frame of this format: 8192 bytes make 1024 levels.
            static_cast<Mix*>(mix)->render({reinterpret_cast<Level*>(bytes), size / sizeof(Level)});
          },
      .userdata = &mix_};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
  if (device_ == 0) throw SdlError(failure);
  // SDL opens a device paused, so the callback needs this to start.
  SDL_PauseAudioDevice(device_, 0);
}

void Mixer::decode(const std::string& path, const std::shared_ptr<Recording>& recording) {
  decodeSound(files_, path, recording, [this](const engine::AssetError& error) {
    // Both workers can report a failure at the same time.
    const std::scoped_lock lock(brokenMutex_);
    if (broken_.insert(error.what()).second) log_.warn(error.what());
  });
}

}  // namespace isles::host
