#pragma once

#include "crew/card_viking.h"
#include "crew/upg_icon.h"
#include "crew/upg_shop.h"

namespace isles::crew {

/// The viking upgrade screen, a sub-screen of home. It needs AssetSet::upgV. Only a gold rune is
/// stored at once; the other purchases go with the next save.
class UpgViking : public UpgShop<VikingItem, UpgIcon, kVikingItems> {
 public:
  UpgViking(shell::App& app, SubScreenOwner& owner);

  const CardViking& card(int type) const { return *arrCards[type]; }

 private:
  void touch_end_f(engine::Point point) override;
  void describe(VikingItem item) override;
  bool canBuy(VikingItem item) const override;
  void makePurchase(VikingItem item) override;
  void initTuto() override;

  void makeCards();
  void chose(int type);

  engine::Container& page_;  ///< The sketch and the icons of the type that is shown.
  OneBased<CardViking*, shell::kVikingTypes> arrCards;
  int choseId = 1;  ///< The type that is shown.
};

}  // namespace isles::crew
