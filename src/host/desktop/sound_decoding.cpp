/*
 * Fills a shared recording from an MP3, or with an empty result once the failure is reported.
 */
#include "host/sound_decoding.h"

#include "host/mp3.h"

namespace isles::host {

void decodeSound(engine::ApplicationFolder& files, const std::string& path,
                 const std::shared_ptr<Recording>& recording, const SoundFailure& failed) {
  // Any exception but an AssetError passes to the caller.
  try {
    recording->fill(readMp3(files, path));
  } catch (const engine::AssetError& error) {
    failed(error);
    recording->fill({});
  }
}

}  // namespace isles::host
