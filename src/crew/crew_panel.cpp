/*
 * Lays out the six cards around the crew counter and keeps them in step with the record. A card is
 * visible only while its pool holds someone, but the constructor doesn't apply that rule or fill
 * the counter; refresh() does both. For arrivals, expect() comes first and welcome() later, when
 * the numbers may change.
 */
#include "crew/crew_panel.h"

#include "crew/colours.h"
#include "shell/app.h"

namespace isles::crew {
namespace {

/// Types 1 to 3 run leftward from the middle, and 4 to 6 rightward.
engine::Point cardAnchor(const shell::App& app, int type) {
  const double pitch = spreadsCards(app) ? 89.1 : 81;
  const int middle = app.constants().CenterX;
  // The uneven offsets make up for the anchor's place to the right of its card. At a pitch of 81,
  // type 1 is centred at 54 - 81 - 90 = -117 from the middle, and type 4 at 127 + 81 - 90 = 118.
  return {type <= 3 ? middle + 54 - type * pitch : middle + 127 + (type - 3) * pitch, 366};
}

}  // namespace

CrewPanel::CrewPanel(shell::App& app, std::optional<int> fistType) : DataF(app) {
  const double middle = app.constants().CenterX;
  _sp(*this, "panel_gain_mc", {middle, 432});
  army_tx = &_tx(*this, {52, 42, 36}, {}, {middle, 422});
  _tx(*this, {52, 22, 17, kYellow}, "max " + std::to_string(app.record().maxArmy), {middle, 448});
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    arrCards[type] = &add<CardViking>(app, type, CardViking::Look::pool, cardAnchor(app, type));
  }
  if (fistType) arrCards[*fistType]->showFist();
}

std::optional<int> CrewPanel::typeAt(engine::Point point) const {
  for (const CardViking* one : arrCards) {
    if (one->bounds().contains(point)) return one->type;
  }
  return std::nullopt;
}

void CrewPanel::refresh() {
  army_tx->setText(std::to_string(_app.record().army));
  for (CardViking* one : arrCards) one->refreshCard();
  setHideCards();
}

void CrewPanel::setHideCards() {
  for (CardViking* one : arrCards) one->visible = _app.record().hero[one->type].nOf > 0;
}

void CrewPanel::expect(std::span<const Recruits> recruits) {
  for (const auto& [type, count] : recruits) {
    arrText.push_back(&add<TextAdd>(_app, card(type), count));
  }
  // Relies on the recruits being in the record's pools already. The numbers on the cards aren't
  // refreshed here, so they stay as they were.
  setHideCards();
}

void CrewPanel::welcome() {
  for (TextAdd* text : arrText) text->start();
  refresh();
}

void CrewPanel::animate() {
  // By reference, so that a discarded text leaves a null in the list. The nulls are erased after
  // the loop, as erasing within it would upset the iteration.
  for (TextAdd*& text : arrText) {
    text->action();
    if (text->finished()) engine::discard(text);
  }
  std::erase(arrText, nullptr);
}

}  // namespace isles::crew
