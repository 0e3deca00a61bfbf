#pragma once

#include <optional>

#include "crew/upg_icon.h"
#include "crew/upg_screen.h"

namespace isles::crew {

/// The boat upgrade screen, a sub-screen of home. It needs AssetSet::upgB. Every purchase is stored
/// at once.
class UpgBoat : public UpgScreen {
 public:
  UpgBoat(shell::App& app, SubScreenOwner& owner);

  const UpgIconBoat& icon(BoatItem item) const { return *arrIcons[static_cast<int>(item)]; }

 private:
  void touch_end_f(engine::Point point) override;
  void initTuto() override;

  void tapIcon(BoatItem item);
  void choseIcon(BoatItem item);
  void describe(BoatItem item);
  bool canBuy(BoatItem item) const;
  void buy(BoatItem item);
  void showMachines();

  engine::Image& boatAby3_cl;  ///< The Greek fire thrower, on the plan once it is owned.
  engine::Image& boatAby2_cl;  ///< The catapult.
  OneBased<UpgIconBoat*, kBoatItems> arrIcons;
  std::optional<BoatItem> choseIconId;
};

}  // namespace isles::crew
