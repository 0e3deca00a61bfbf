// The browser decodes the sounds itself (see sound_decoding.cpp), so the program has no mp3
// decoder.

#include "host/recording.h"

namespace isles::host {

bool decodesMp3() {
  return true;
}

std::vector<Sample> readMp3(const engine::ApplicationFolder& /*files*/, const std::string& path) {
  throw engine::AssetError("cannot decode " + path + " on the spot: the browser decodes it");
}

}  // namespace isles::host
