/*
 * Decides how a departure is paid for and shows the matching button. The kind of fare is worked
 * out from the handover and the record at each call, while the picture is built only by refresh(),
 * so a change in the record doesn't show until then.
 */
#include "crew/fare.h"

#include "crew/calls.h"
#include "crew/colours.h"
#include "shell/app.h"
#include "units/info_location.h"

namespace isles::crew {
namespace {

using shell::Resource;

constexpr double kPriceY = 46;

/// A place counted from the middle of the button.
engine::Point byButton(const shell::App& app, double dx = 0, double dy = 0) {
  return {app.constants().GameW - 55 + dx, 250 + dy};
}

}  // namespace

Fare::Fare(shell::App& app)
    : DataGeneral(app), price(units::got_price(app.handover.location, app.record())) {
  refresh();
}

Fare::Kind Fare::kind() const {
  // Tested first, so a battle against pirates or rioters never uses up a free departure.
  if (_app.handover.pirateBattle || _app.handover.riotBattle) return Kind::nothing;
  return !_app.webVersion() && _app.record().freeRuns > 0 ? Kind::freeRun : Kind::food;
}

bool Fare::affordable() const {
  // Only food can run short: a free departure is chosen only when there is one, and the third kind
  // costs nothing.
  return kind() != Kind::food || _app.record().amount(Resource::food) >= price;
}

void Fare::pay() {
  switch (kind()) {
    case Kind::food: _app.record().spend(Resource::food, price); break;
    case Kind::freeRun: --_app.record().freeRuns; break;
    case Kind::nothing: break;
  }
}

void Fare::refresh() {
  clear();
  // The list still points at the buttons that clear() has just taken away. Each case below then
  // adds exactly one, which spot() needs.
  arr_buttons.clear();
  if (kind() != Kind::nothing) _sp(*this, "fare_plate_mc", byButton(_app, 0, kPriceY));
  switch (kind()) {
    case Kind::food: showFoodPrice(); break;
    case Kind::freeRun:
      _make_button("panel_swim", *this, byButton(_app), calls::kFreeRun);
      _tx(*this, {56, 26, 22, kYellow}, std::to_string(_app.record().freeRuns),
          byButton(_app, 0, kPriceY));
      break;
    case Kind::nothing: _make_button("panel_swim", *this, byButton(_app), calls::kPirate); break;
  }
}

void Fare::showFoodPrice() {
  // Made even when there is too little food, but hidden, so that spot() still has a zone to give.
  // The grey picture takes its place and ignores taps.
  _make_button("food", *this, byButton(_app), calls::kFood).visible = affordable();
  if (!affordable()) _sp(*this, "food_gray_bt", byButton(_app)).touchable = false;
  _sp(*this, "food_swim_mc", byButton(_app, -18, kPriceY));
  _tx(*this, {36, 26, 22, kYellow}, std::to_string(price), byButton(_app, 11, kPriceY));
}

}  // namespace isles::crew
