#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/recording.h"

namespace isles::host {

/// Hears why a sound cannot be had. It may be called on any thread.
using SoundFailure = std::function<void(const engine::AssetError& error)>;

/// Fills the recording with the mp3's samples, as the device can: on the desktop at once, on the
/// calling thread; in the browser later, once the file has come, by the same decoder (`Mp3`): a
/// short sound whole, a few milliseconds at a time, a long one kept as its mp3 and decoded as it
/// plays. A sound that cannot be had is told to `failed` and left silent. `files` must outlive the
/// decoding.
void decodeSound(engine::ApplicationFolder& files, const std::string& path,
                 const std::shared_ptr<Recording>& recording, const SoundFailure& failed);

}  // namespace isles::host
