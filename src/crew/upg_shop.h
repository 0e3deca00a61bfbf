#pragma once

#include <optional>

#include "crew/upg_screen.h"
#include "shell/app.h"

namespace isles::crew {

/// Choosing and buying on an upgrade screen, which has an `Icon` for each `Item`, 1 to `kItems`.
template <class Item, class Icon, int kItems>
class UpgShop : public UpgScreen {
 public:
  const Icon& icon(Item item) const { return *arrIcons[static_cast<int>(item)]; }

 protected:
  using UpgScreen::UpgScreen;

  /// Fills the panel.
  virtual void describe(Item item) = 0;
  virtual bool canBuy(Item item) const = 0;
  /// Doesn't test the price, since the tutorial's purchases go through whatever it is.
  virtual void makePurchase(Item item) = 0;

  /// The price is tested now, whatever the button shows: taxes may have landed since the choice.
  void touch_end_f(engine::Point point) override {
    for (const Icon* one : arrIcons) {
      if (one->bounds().contains(point)) return tapIcon(one->type);
    }
    if (buySpot().contains(point) && choseIconId && canBuy(*choseIconId)) buy(*choseIconId);
  }

  void tapIcon(Item item) {
    _app.sounds().play("selectSkillUpgViking");
    choseIcon(item);
  }

  void buy(Item item) {
    makePurchase(item);
    arrIcons[static_cast<int>(item)]->updateLevel();
    choseIcon(item);
  }

  OneBased<Icon*, kItems> arrIcons;
  std::optional<Item> choseIconId;

 private:
  void choseIcon(Item item) {
    choseIconId = item;
    describe(item);
    for (Icon* one : arrIcons) one->toChose(one->type == item);
  }
};

}  // namespace isles::crew
