/*
 * Draws a new week when the recorded day has reached the end of the last, and holds its cards back
 * until the day bar has finished moving. `go` runs once a frame: it moves cards that are already
 * sliding, then the bar, and opens the view once the bar stops.
 */
#include "realm/card_day.h"

#include "realm/home.h"
#include "shell/app.h"

namespace isles::realm {
namespace {

constexpr double kVeilLeft = 113;
constexpr double kSlideDistance = 550;
constexpr double kSlideSpeed = 5;
constexpr double kNewWeekFadeMs = 18000;

}  // namespace

struct CardDay::Place {
  const char* picture;
  engine::Point at;
  double degrees;
  double titleShift;
};

CardDay::CardDay(shell::App& app)
    : DataF(app),
      bar(add<DayBar>(app, app.handover.fromGame)),
      view_(add()),
      newWeek_(app.record().day >= shell::kWeekOver),
      loadNewCardRun_(newWeek_) {
  adopt(bar);  // Above the veil.
  if (newWeek_) {
    addNewDayInfo(app.record(), app.random());
    app.sounds().play("cardDays");
    app.music().fadeIn(shell::Track::house, kNewWeekFadeMs);
  }
  // Read after the draw, so that a first week counts at once. While it is 0 no cards are made, and
  // both card pointers stay null.
  bar.visible = app.record().dayType1 != 0;
  if (bar.visible) makeCardView();
  closeCards();
}

void CardDay::makeCardView() {
  engine::Image& veil = _sp(view_, "dark_mc", _app.centre());
  veil.x = kVeilLeft + veil.width() / 2;
  veil.alpha = 0.7;
  const double left = kSidePanelWidth + (_app.constants().GameW - kSidePanelWidth) / 2 - 100;
  goodCard_ = &makeCard(Omen::good, {"cardDescription_1", {left, 195}, -3, -13});
  badCard_ = &makeCard(Omen::bad, {"cardDescription_2", {left + 220, 237}, 4, 5});
}

engine::Container& CardDay::makeCard(Omen omen, const Place& place) {
  Container& card = view_.add();
  _sp(card, place.picture, place.at);
  _tx(card, {.width = 130, .height = 132, .size = 17}, gotTitleDay(_app.record(), omen),
      {place.at.x + place.titleShift, place.at.y - 93});
  _tx(card, {.width = 130, .height = 132, .size = 24}, gotInfoDay(_app.record(), omen), place.at);
  // The parts are turned one by one, since turning the card would swing it about its own origin,
  // away from `place.at`.
  for (const auto& part : card.children()) part->rotation = toRadians(place.degrees);
  return card;
}

bool CardDay::go() {
  // From 550 in steps of 5 the slide takes 110 frames and ends at exactly 0; a distance that is no
  // multiple of the speed would carry the cards past their places.
  if (slideLeft_ > 0) slideCards(slideLeft_ - kSlideSpeed);
  bar.go();
  if (!loadNewCardRun_ || bar.goMode()) return false;
  // Cleared so that the cards set off only once in a visit.
  loadNewCardRun_ = false;
  view_.visible = true;
  slideCards(kSlideDistance);
  return true;
}

void CardDay::openCards() {
  bar.goUp();
  view_.visible = true;
}

void CardDay::slideCards(double distance) {
  slideLeft_ = distance;
  // The cards come from opposite sides, the good one from below and the bad one from above, and
  // meet their places at 0.
  goodCard_->y = distance;
  badCard_->y = -distance;
}

}  // namespace isles::realm
