#pragma once

#include <functional>
#include <map>
#include <memory>

#include "shell/data_general.h"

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

using SceneTable = std::map<SceneId, std::function<std::unique_ptr<Scene>(App&)>>;

}  // namespace isles::shell
