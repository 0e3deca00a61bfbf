// The browser build has no mp3 decoder of its own yet.

#include "host/recording.h"

namespace isles::host {

bool decodesMp3() {
  return false;
}

std::vector<Sample> readMp3(const engine::ApplicationFolder& /*files*/, const std::string& path) {
  throw engine::AssetError("cannot decode " + path + ": this build has no mp3 decoder");
}

}  // namespace isles::host
