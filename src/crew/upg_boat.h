#pragma once

#include "crew/upg_icon.h"
#include "crew/upg_shop.h"

namespace isles::crew {

/// The boat upgrade screen, a sub-screen of home. It needs AssetSet::upgB. Every purchase is stored
/// at once.
class UpgBoat : public UpgShop<BoatItem, UpgIconBoat, kBoatItems> {
 public:
  UpgBoat(shell::App& app, SubScreenOwner& owner);

 private:
  void describe(BoatItem item) override;
  bool canBuy(BoatItem item) const override;
  void makePurchase(BoatItem item) override;
  void initTuto() override;

  void showMachines();

  engine::Image& boatAby3_cl;  ///< The Greek fire thrower, on the plan once it is owned.
  engine::Image& boatAby2_cl;  ///< The catapult.
};

}  // namespace isles::crew
