/*
 * Runs the boat's upgrade screen, where items are either rune charges, paid in runes, or upgrades,
 * priced by a boat offer that can also ask for stuff. The shop base turns taps into choices and
 * purchases, and calls back here to describe an item, test whether it can be paid for and carry
 * out the purchase. The player's record is the shared state: levels, prices, the ship's machines
 * and the tutorial step are read from it afresh.
 */
#include "crew/upg_boat.h"

#include <climits>

#include "crew/price.h"
#include "shell/app.h"
#include "shell/tuto_step.h"

namespace isles::crew {
namespace {

namespace tuto = shell::tuto;
using shell::Hint;

/// The upgrades stand around the ship, and the charges in a row beneath it.
constexpr OneBased<engine::Point, kBoatItems> kIconPlaces{{{
    {128, 104},
    {-60, 296},
    {-128, 104},
    {60, 296},
    {-176, 404},
    {-88, 404},
    {0, 404},
    {88, 404},
    {176, 404},
}}};

}  // namespace

UpgBoat::UpgBoat(shell::App& app, SubScreenOwner& owner)
    : UpgShop(app, owner, "upg_boat"),
      boatAby3_cl(_sp(zone_bg, "upg_boat_trebuchet", onSheet({124, 192}))),
      boatAby2_cl(_sp(zone_bg, "upg_boat_catapult", onSheet({-124, 202}))) {
  for (int number = 1; number <= kBoatItems; ++number) {
    arrIcons[number] =
        &zone_bg.add<UpgIconBoat>(app, BoatItem{number}, onSheet(kIconPlaces[number]));
  }
  showMachines();
  // Comes last because a due step takes the bounds of an icon made in the loop above. The class is
  // named since a virtual call in a constructor goes no further than this class anyway.
  UpgBoat::initTuto();
}

void UpgBoat::describe(BoatItem item) {
  const shell::Record& record = _app.record();
  if (isRuneCharge(item)) return panel_.showRuneOffer(gotTitle(item), gotRunePrice(item));
  // Tested before an offer is made, so that an item at its maximum gets a plate without a price or
  // a next value.
  if (atMaximum(record, item)) {
    return panel_.showMaximum("upg_boat_list2_mc", gotTitle(item), record.maxArmy);
  }
  const BoatOffer offer = boatOffer(record, item);
  panel_.showOffer({.plate = "upg_boat_list_mc",
                    .title = gotTitle(item),
                    .now = std::to_string(offer.now),
                    .next = std::to_string(offer.next),
                    .gold = offer.gold,
                    .stuff = offer.stuff,
                    .affordable = checkPrice(record, offer)});
}

bool UpgBoat::canBuy(BoatItem item) const {
  const shell::Record& record = _app.record();
  if (isRuneCharge(item)) {
    // A charge has no maximum of its own, so the count stops at INT_MAX, where one more would
    // overflow.
    return levelOf(record, item) < INT_MAX &&
           canPay(record, shell::Resource::runes, gotRunePrice(item));
  }
  return !atMaximum(record, item) && checkPrice(record, boatOffer(record, item));
}

void UpgBoat::makePurchase(BoatItem item) {
  if (isRuneCharge(item)) {
    _app.sounds().play("buySkillRune");
    buyCharge(_app.record(), item);
    updateRunes();
  } else {
    _app.sounds().play("buySkill");
    buyUpgrade(_app.record(), item);
    // A first catapult or Greek fire raises its level above 0, so its picture appears on the ship
    // at once.
    showMachines();
    owner_.update_res();
  }
  _app.to_save_data();
}

void UpgBoat::showMachines() {
  boatAby3_cl.visible = levelOf(_app.record(), BoatItem::greekFire) > 0;
  boatAby2_cl.visible = levelOf(_app.record(), BoatItem::catapult) > 0;
}

void UpgBoat::initTuto() {
  constexpr BoatItem kLesson = BoatItem::crewSize;
  const engine::Point text = onSheet({0, 210});
  int& step = _app.record().tuto3;
  switch (step) {
    case tuto::kChooseCrewSize:
      // The step moves on as its hint is shown, not when it is obeyed. The tap on the target calls
      // initTuto() again, which then finds the next step instead of repeating this one.
      ++step;
      return guide(Hint::chooseAbility, text, icon(kLesson).bounds(), [this] { tapIcon(kLesson); });
    case tuto::kBuyCrewSize:
      ++step;
      return guide(Hint::increaseCrew, text, buySpot(), [this] { buy(kLesson); });
    case tuto::kLeaveBoatUpgrades: return owner_.initTuto();
    default: return;
  }
}

}  // namespace isles::crew
