/*
 * Draws the description plate of an upgrade screen and decides which button, if any, stands at the
 * buy spot. Each of the show methods goes through showPlate(), which resets the panel before the
 * new texts are added. The texts live in a page that is thrown away on each reset, while the
 * buttons outlive it and are just shown or hidden.
 */
#include "crew/upg_panel.h"

#include "crew/calls.h"
#include "crew/colours.h"
#include "shell/app.h"

namespace isles::crew {
namespace {

// The plates are painted to fit these places.
constexpr double kMiddle = 58;
constexpr engine::Point kPlate{kMiddle, 244};
constexpr engine::Point kBuySpot{kMiddle, 357};
constexpr double kNowY = 213;
constexpr double kNextY = 254;
constexpr double kUpperPriceY = 291;
constexpr double kLonePriceY = 308;
constexpr double kLowerPriceY = 319;

}  // namespace

UpgPanel::UpgPanel(shell::App& app)
    : DataGeneral(app),
      page_(add()),
      upg_(_make_button("upg_manag", *this, kBuySpot, calls::kUpg)),
      upg2_(_sp(*this, "upg2_manag_bt", kBuySpot)),
      upgRune_(_make_button("buyButtonRune", *this, kBuySpot, calls::kUpgRune)) {
  hidePanel();
}

void UpgPanel::hidePanel() {
  page_.clear();
  _sp(page_, "upg_carving_mc", kPlate);
  // A method that shows no button of its own, such as showMaximum(), relies on this to leave none
  // from the last choice.
  upg_.visible = upg2_.visible = upgRune_.visible = false;
}

void UpgPanel::showOffer(const Offer& offer) {
  showPlate(offer.plate);
  addTitle(offer.title);
  addValue(offer.now, kRed, kNowY);
  addValue(offer.next, kGreen, kNextY);
  // Gold stands alone at 308, or moves up to 291 to leave 319 for stuff. What counts is whether a
  // stuff price is given, so a price of 0 still takes its line.
  addPrice(std::to_string(offer.gold), kYellow, offer.stuff ? kUpperPriceY : kLonePriceY);
  if (offer.stuff) addPrice(std::to_string(*offer.stuff), kYellow, kLowerPriceY);
  // One of the two always shows, in the same place: the live button or its greyed look.
  upg_.visible = offer.affordable;
  upg2_.visible = !offer.affordable;
}

void UpgPanel::showMaximum(std::string_view plate, std::string_view title, int value) {
  showPlate(plate);
  addTitle(title);
  addValue(std::to_string(value), kGreen, kNowY);
}

void UpgPanel::showRuneOffer(std::string_view description, std::optional<int> runes) {
  showPlate("upgBoatListR");
  _tx(page_, {94, 160, 21}, description, {kMiddle, 198});
  // A missing price means that the rune is sold: the word takes the place of the number, and the
  // button stays hidden.
  addPrice(runes ? std::to_string(*runes) : "sold", kRuneViolet, kLonePriceY);
  upgRune_.visible = runes.has_value();
}

void UpgPanel::showPlate(std::string_view plate) {
  hidePanel();
  _sp(page_, plate, kPlate);
}

void UpgPanel::addTitle(std::string_view title) {
  page_.add<engine::TextField>(_app.font2(), engine::TextStyle{96, 72, 21}, title)
      .moveTo({kMiddle, 153});
}

void UpgPanel::addValue(std::string_view value, engine::Colour colour, double y) {
  _tx(page_, {78, 28, 23, colour}, value, {kMiddle, y});
}

void UpgPanel::addPrice(std::string_view price, engine::Colour colour, double y) {
  _tx(page_, {62, 26, 21, colour}, price, {kMiddle + 12, y});
}

}  // namespace isles::crew
