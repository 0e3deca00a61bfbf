/*
 * Runs the viking upgrade screen: a row of cards picks a type, and the icons above offer that
 * type's upgrades. chose() is the hub, which rebuilds the sketch and the icons for a type and
 * forgets the last choice, so that describing, testing and buying all work on the type shown.
 * Stats cost gold, the gold rune costs runes. The tutorial drives the same methods as taps do, but
 * buys without testing the price.
 */
#include "crew/upg_viking.h"

#include "crew/price.h"
#include "crew/roster.h"
#include "shell/app.h"
#include "shell/tuto_step.h"
#include "units/viking.h"

namespace isles::crew {
namespace {

namespace tuto = shell::tuto;
using shell::Hint;
using shell::Resource;

constexpr OneBased<engine::Point, kVikingItems> kIconPlaces{
    {{{46, 108}, {124, 108}, {46, 196}, {124, 196}, {46, 284}, {124, 284}, {204, 196}}}};
constexpr engine::Point kSketchPlace{-120, 196};
constexpr double kCardY = 389;
constexpr double kChosenCardY = kCardY - 10;

/// The cards stand in a row, in the middle of what the side panel leaves of the stage.
engine::Point cardAnchor(const shell::App& app, int type) {
  const bool spread = spreadsCards(app);
  const double pitch = spread ? 86 * 1.1 : 86;
  const double row = (shell::kVikingTypes - 1) * pitch;
  // With six types on a stage 800 wide and no spread, the row is 5 * 86 = 430 and starts at 120 +
  // (800 - 120 - 430) / 2 = 245. The first anchor is then at 330 and the last at 760.
  const double first = kSidePanelWidth + (app.constants().GameW - kSidePanelWidth - row) / 2;
  return {first + (type - 1) * pitch + (spread ? 95 : 85), kCardY};
}

}  // namespace

UpgViking::UpgViking(shell::App& app, SubScreenOwner& owner)
    : UpgShop(app, owner, "upg_vik"), page_(zone_bg.add()) {
  // The order matters: chose() moves the cards made here and fills the icons, and a tutorial step
  // may need the bounds of either.
  makeCards();
  chose(1);
  UpgViking::initTuto();
}

void UpgViking::makeCards() {
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    arrCards[type] =
        &zone_bg.add<CardViking>(_app, type, CardViking::Look::plain, cardAnchor(_app, type));
  }
}

void UpgViking::chose(int type) {
  choseId = type;
  // The choice belonged to the type shown before. If it stayed, a tap on the buy spot could buy
  // the same item for the new type, with nothing described in the panel.
  choseIconId.reset();
  panel_.hidePanel();
  for (CardViking* one : arrCards) one->y = one->type == type ? kChosenCardY : kCardY;
  // This drops the old icons, so the pointers in arrIcons are good again only after the loop below
  // has replaced them all.
  page_.clear();
  _sp(page_, "upg_vik_sketch000" + std::to_string(type), onSheet(kSketchPlace));
  for (int kind = 1; kind <= kVikingItems; ++kind) {
    arrIcons[kind] = &page_.add<UpgIcon>(_app, VikingItem{kind}, type, onSheet(kIconPlaces[kind]));
  }
}

void UpgViking::touch_end_f(engine::Point point) {
  // Cards go before icons and the buy spot. A tap on the card already shown counts too: it clears
  // the choice and empties the panel.
  for (const CardViking* one : arrCards) {
    if (!one->bounds().contains(point)) continue;
    _app.sounds().play("addViking");
    return chose(one->type);
  }
  UpgShop::touch_end_f(point);
}

void UpgViking::describe(VikingItem item) {
  const std::string_view title = gotTitle(choseId, item);
  if (item == VikingItem::goldRune) {
    const bool sold = _app.record().hero[choseId].gold;
    // No price tells the panel that this type has its rune already.
    return panel_.showRuneOffer(title, sold ? std::nullopt : std::optional(priceRune));
  }
  const StatOffer offer = statOffer(_app.record(), choseId, item);
  panel_.showOffer({.plate = "upg_vik_list_mc",
                    .title = title,
                    .now = offer.now,
                    .next = offer.next,
                    .gold = offer.gold,
                    .affordable = canBuy(item)});
}

bool UpgViking::canBuy(VikingItem item) const {
  const shell::Record& record = _app.record();
  if (item == VikingItem::goldRune) {
    return !record.hero[choseId].gold && canPay(record, Resource::runes, priceRune);
  }
  return canPay(record, Resource::gold, statOffer(record, choseId, item).gold);
}

void UpgViking::makePurchase(VikingItem item) {
  shell::Record& record = _app.record();
  if (item == VikingItem::goldRune) {
    _app.sounds().play("buySkillRune");
    buyGoldRune(record, choseId);
    updateRunes();
    _app.to_save_data();
  } else {
    _app.sounds().play("buySkill");
    buyStat(record, choseId, item);
    arrCards[choseId]->refreshCard();
    owner_.update_res();
  }
}

void UpgViking::initTuto() {
  const engine::Point text = onSheet({-90, 40});
  const auto askToChoose = [&](Hint hint, VikingItem stat) {
    // The action outlives this call, so it holds its own copy of `stat`, although the helper
    // around it captures by reference.
    guide(hint, text, icon(stat).bounds(), [this, stat] { tapIcon(stat); });
  };
  const auto askToBuy = [&](VikingItem stat) {
    guide(Hint::upgrade, text, buySpot(), [this, stat] { buy(stat); });
  };

  int& step = _app.record().tuto3;
  switch (step) {
    case tuto::kChooseViking:
      guide(Hint::chooseViking, text, card(units::kArcher).bounds(),
            [this] { chose(units::kArcher); });
      break;
    case tuto::kChooseHealth: askToChoose(Hint::chooseHealth, VikingItem::health); break;
    case tuto::kBuyHealth: askToBuy(VikingItem::health); break;
    case tuto::kChoosePower: askToChoose(Hint::choosePower, VikingItem::attack); break;
    case tuto::kBuyPower: askToBuy(VikingItem::attack); break;
    // Moves on before the hand-over, since the owner's initTuto() is called from here and the
    // increment at the end is not reached.
    case tuto::kVikingUpgraded: ++step; return owner_.initTuto();
    default: return;
  }
  // guide() merely stores the action, so the step can move on after it: the tap that calls
  // initTuto() again comes later and finds the next step.
  ++step;
}

}  // namespace isles::crew
