/*
 * Shows the time to one region's next tax and, once that has run out, lets a tap on the button
 * collect it through Home. The frame handler refreshes both the text and readyTax_, and tap relies
 * on that flag instead of reading the timer itself.
 */
#include "realm/tax_collector.h"

#include "realm/calls.h"
#include "realm/economy.h"
#include "shell/app.h"

namespace isles::realm {
namespace {

constexpr int kFramesBetweenRefreshes = 30;

std::string twoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

}  // namespace

std::string setTime(int seconds) {
  // Minutes are not capped: 6000 seconds gives "100:00".
  return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

TaxCollector::TaxCollector(shell::App& app, Home& home, int region, engine::Point at)
    : DataGeneral(app),
      home_(home),
      region_(region),
      onFrame_(app.frames(), *this, [this] { game_f(); }) {
  _sp(*this, "panel2_manag_mc", at);
  button_ = &_make_button("collect_manag1", *this, {at.x, at.y - 10}, calls::kCollect);
  timer_tx = &_tx(*this, {.width = 80, .height = 28, .size = 22}, {}, {at.x, at.y + 36});
}

void TaxCollector::game_f() {
  // The first frame refreshes at once, since the counter starts at 0; after that there are 31
  // frames between refreshes.
  if (--updateDate_ >= 0) return;
  updateDate_ = kFramesBetweenRefreshes;
  const int seconds = secondsToTax(_app.record().region[region_], _app.getTime());
  readyTax_ = seconds < 0;
  timer_tx->setText(readyTax_ ? "ready" : setTime(seconds));
}

void TaxCollector::tap(engine::Point point) {
  if (!readyTax_ || !button_->contains(point)) return;
  // Cleared before the tax is handed over, so that a second tap before the next refresh collects
  // nothing.
  readyTax_ = false;
  _app.sounds().play("collectIncome");
  home_.addTax(region_, button_->skin1.position());
}

}  // namespace isles::realm
