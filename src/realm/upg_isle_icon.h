#pragma once

#include "realm/sort_switch.h"

namespace isles::realm {

/// One captured island in island management: its level, what it yields, and its next upgrade.
/// An island in revolt shows only that, and cannot be changed.
class UpgIsleIcon : public shell::DataGeneral {
 public:
  UpgIsleIcon(shell::App& app, int id, engine::Point anchor);

  void setType(Resource sort);
  void nextSort() { setType(nextKind(isle().sort)); }
  /// Shows the level, the next price, and whether the player can pay it.
  void checkPrice();

  const int location;
  SortSwitch& toggle;
  shell::Any_button& upgrade;

 private:
  shell::IsleRecord& isle() const;
  void addRiotLook(engine::Point plate);
  void addLevelAndPrices(engine::Point badge, engine::Point plate);

  engine::TextField* lev_tx = nullptr;
  engine::Container* prices_ = nullptr;
  engine::TextField* food_tx = nullptr;
  engine::TextField* stuff_tx = nullptr;
  engine::Image* topLevelPlate_ = nullptr;
  engine::Image* unaffordable_ = nullptr;
};

}  // namespace isles::realm
