#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/device.h"
#include "host/mix.h"
#include "host/sdl.h"
#include "host/worker.h"

namespace isles::host {

/// Decodes sounds in the background and plays them on the audio device. With no device it warns
/// once and every sound is silent. The log is written to from other threads. The mixer must outlive
/// its sounds.
class Mixer final : public engine::Mixer {
 public:
  Mixer(engine::ApplicationFolder& files, engine::Log& log);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer() override;

  std::shared_ptr<engine::Sound> load(const std::string& path) override;

 private:
  class Sound;

  /// 8 dB. The files leave room for a fight of thirty, and would be too quiet as they are.
  static constexpr float kGain = 2.5;

  void openDevice();
  void decode(const std::string& path, const std::shared_ptr<Recording>& recording);

  engine::ApplicationFolder& files_;
  engine::Log& log_;
  Mix mix_{kGain};
  std::optional<SdlSubsystem> audio_;
  SDL_AudioDeviceID device_ = 0;
  std::mutex brokenMutex_;
  /// What was said of broken sounds. Music is loaded again for every scene, and a missing folder
  /// breaks all of its sounds, but each is said once.
  std::set<std::string> broken_;
  Worker inTurn_;  ///< Decodes every sound, in the order of loading.
  Worker atOnce_;  ///< Decodes those that are played before their turn has come.
};

}  // namespace isles::host
