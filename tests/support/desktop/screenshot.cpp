// Only the desktop draws off screen; the player in the browser's benchmark takes no pictures.

#include "host/desktop/snapshot.h"
#include "support/player.h"

namespace isles::test {

void Player::screenshot(const std::filesystem::path& png) {
  if (!snapshot_) snapshot_ = std::make_shared<isles::host::Snapshot>(appDir());
  snapshot_->save(drawList(), png);
}

}  // namespace isles::test
