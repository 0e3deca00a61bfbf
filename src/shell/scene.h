#pragma once

#include <functional>
#include <map>
#include <memory>

#include "shell/data_general.h"
#include "shell/handover.h"

namespace isles::shell {

enum class SceneId { none, menu, comics, house, boat, game };

/// A whole screen. Its constructor builds it; its handlers and nodes go with it when it is freed.
class Scene : public DataGeneral {
 public:
  using DataGeneral::DataGeneral;

  /// The scene is being left. For what outlives it: sounds to stop, things owed to the player.
  virtual void delete_f() {}
  /// The record is about to be stored: writes into it whatever the player is still owed. The scene
  /// may well go on afterwards.
  virtual void settle() {}
};

/// What the shell cannot know of the screens above it, which game/ fills in.
struct SceneTable {
  /// Makes each scene.
  std::map<SceneId, std::function<std::unique_ptr<Scene>(App&)>> make;
  /// The voyage that the home would start from the record, so that every screen fetches that
  /// battle's pictures ahead, and not another's.
  std::function<Handover(const App&)> likelyVoyage;
};

}  // namespace isles::shell
