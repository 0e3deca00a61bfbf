#pragma once

#include <optional>

#include "shell/data_general.h"

namespace isles::realm {

/// Tells what waits on the chosen voyage, in the place of the side buttons.
class InfoPanel : public shell::DataGeneral {
 public:
  explicit InfoPanel(shell::App& app);

  /// `target` is an island's id, or kPirateShip.
  void show(int target);
  void hide();
  /// Nothing while the panel is hidden.
  std::optional<int> choseId() const { return choseId_; }

  shell::Any_button& battle;
  shell::Any_button& close;

 private:
  engine::TextField& addText(engine::Point left, double width, double size);

  std::optional<int> choseId_;
  engine::Image* iconEnemy_;
  engine::Image* ribbon_;
  engine::TextField* lev_tx;
  engine::TextField* battles_tx;
  engine::TextField* chests_tx;
  engine::TextField* name_tx;
  engine::TextField* food_tx;
};

}  // namespace isles::realm
