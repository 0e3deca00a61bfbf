/*
 * Shows one island either in revolt or with its level and prices, a look chosen once in the
 * constructor. The icon keeps no copy of the island's state but reads it from the record each
 * time. After a purchase, or when the player's stocks change, checkPrice must therefore run again
 * to bring the tile up to date.
 */
#include "realm/upg_isle_icon.h"

#include <string>

#include "realm/calls.h"
#include "shell/app.h"

namespace isles::realm {
namespace {

constexpr double kHeadRise = 54;  ///< Of the badge and the toggle above the anchor.

}  // namespace

UpgIsleIcon::UpgIsleIcon(shell::App& app, int id, engine::Point anchor)
    : DataGeneral(app),
      location(id),
      toggle(add<SortSwitch>(
          app, shell::xy(anchor.x + 22, anchor.y - kHeadRise),
          SortSwitch::Calls{.gold = calls::kIcon1, .stuff = calls::kIcon3, .food = calls::kIcon2},
          isle().sort)),
      upgrade(_make_button("upg_manag", *this, {anchor.x, anchor.y + 48}, calls::kUpgM)) {
  const engine::Point plate{anchor.x, anchor.y - 2};
  if (isle().riot) {
    addRiotLook(plate);
  } else {
    addLevelAndPrices({anchor.x - 24, anchor.y - kHeadRise}, plate);
  }
}

shell::IsleRecord& UpgIsleIcon::isle() const {
  // The initialiser list already calls this to set up the toggle. That works because location is
  // declared before toggle and so has its value by then.
  return _app.record().isle(location);
}

void UpgIsleIcon::addRiotLook(engine::Point plate) {
  // Both are references and so are built for any island; in a revolt they are hidden instead. The
  // hidden toggle still lends its place to the riot sign.
  toggle.visible = upgrade.visible = false;
  _make_button("manag_riot", *this, toggle.zone().centre(), calls::kRiot, shell::PressLook::none);
  _sp(*this, "slot_riot_manag_mc", plate);
}

void UpgIsleIcon::addLevelAndPrices(engine::Point badge, engine::Point plate) {
  _sp(*this, "slot2_manag_mc", badge);
  lev_tx = &_tx(*this, {.width = 30, .height = 30, .size = 23}, {}, {badge.x, badge.y - 1});
  // The plate and both prices share a container, so checkPrice can hide them together at the top
  // level.
  prices_ = &add();
  _sp(*prices_, "slot3_manag_mc", plate);
  const engine::TextStyle priceStyle{.width = 56, .height = 28, .size = 22};
  food_tx = &_tx(*prices_, priceStyle, {}, {plate.x + 10, plate.y - 13});
  stuff_tx = &_tx(*prices_, priceStyle, {}, {plate.x + 10, plate.y + 13});
  topLevelPlate_ = &_sp(*this, "slot_max_manag_mc", plate);
  unaffordable_ = &_sp(*this, "upg2_manag_bt", upgrade.skin1.position());
  checkPrice();
}

void UpgIsleIcon::setType(Resource sort) {
  if (isle().riot) return;
  isle().sort = sort;
  toggle.show(sort);
}

void UpgIsleIcon::checkPrice() {
  // An icon built in a revolt never ran addLevelAndPrices, so its text fields and plates are null
  // and must not be touched.
  if (isle().riot) return;
  const bool atTop = isle().lev == shell::kTopIsleLevel;
  lev_tx->setText(std::to_string(isle().lev));
  topLevelPlate_->visible = atTop;
  prices_->visible = !atTop;
  upgrade.visible = toUpdate(_app.record(), location);
  // Below the top level exactly one of the two pictures shows on this spot: the button if toUpdate
  // allows the upgrade, this one if not.
  unaffordable_->visible = !atTop && !upgrade.visible;
  // At the top there is no next level to ask a price for.
  if (atTop) return;
  const IslePrice price = levelPrice(_app.record(), location);
  food_tx->setText(std::to_string(price.food));
  stuff_tx->setText(std::to_string(price.stuff));
}

}  // namespace isles::realm
