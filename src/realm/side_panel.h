#pragma once

#include "realm/economy.h"
#include "shell/data_general.h"

namespace isles::realm {

/// The home screen's left column: the resource counters and the side buttons.
class SidePanel : public shell::DataGeneral {
 public:
  /// What the rest of the screen shows, which decides the buttons.
  enum class Beside { worldMap, region, isleInfo, upgrades };

  explicit SidePanel(shell::App& app);

  void showButtons(Beside beside);
  void update_res();

  shell::Any_button& upgV;
  shell::Any_button& upgB;
  shell::Any_button& back;
  shell::Any_button& management;

 private:
  shell::Any_button* managementLock_ = nullptr;  ///< Web edition only, and only for show.
  ByKind<engine::TextField*> counters_;
};

/// The height at which a resource's counter stands.
double counterRow(Resource kind);

}  // namespace isles::realm
