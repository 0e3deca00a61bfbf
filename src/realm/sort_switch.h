#pragma once

#include "realm/economy.h"
#include "shell/data_general.h"

namespace isles::realm {

/// A round button that shows gold, stuff or food.
class SortSwitch : public shell::DataGeneral {
 public:
  /// The call names of its three faces.
  struct Calls {
    shell::CallName gold;
    shell::CallName stuff;
    shell::CallName food;
  };

  SortSwitch(shell::App& app, engine::Point at, const Calls& calls, Resource shown);

  void show(Resource shown);
  /// The hit area, which counts even while the switch is hidden.
  const engine::Rect& zone() const { return faces_[Resource::gold]->zone(); }

 private:
  ByKind<shell::Any_button*> faces_;
};

}  // namespace isles::realm
