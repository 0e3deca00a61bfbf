#pragma once

#include <optional>

#include "crew/card_viking.h"
#include "crew/upg_icon.h"
#include "crew/upg_screen.h"

namespace isles::crew {

/// The viking upgrade screen, a sub-screen of home. It needs AssetSet::upgV. Only a gold rune is
/// stored at once; the other purchases go with the next save.
class UpgViking : public UpgScreen {
 public:
  UpgViking(shell::App& app, SubScreenOwner& owner);

  const CardViking& card(int type) const { return *arrCards[type]; }
  /// Of the type that is shown.
  const UpgIcon& icon(VikingItem item) const { return *arrIcons[static_cast<int>(item)]; }

 private:
  void touch_end_f(engine::Point point) override;
  void initTuto() override;

  void makeCards();
  void chose(int type);
  void tapIcon(VikingItem item);
  void choseIcon(VikingItem item);
  void describe(VikingItem item);
  bool canBuy(VikingItem item) const;
  void buy(VikingItem item);

  engine::Container& page_;  ///< The sketch and the icons of the type that is shown.
  OneBased<CardViking*, shell::kVikingTypes> arrCards;
  OneBased<UpgIcon*, kVikingItems> arrIcons;
  int choseId = 1;  ///< The type that is shown.
  std::optional<VikingItem> choseIconId;
};

}  // namespace isles::crew
