/*
 * Builds a viking type's card from pictures and two numbers, all placed from the card's middle.
 * The pictures are chosen once, while the numbers are read from the record again at each refresh.
 */
#include "crew/card_viking.h"

#include "crew/colours.h"
#include "shell/app.h"

namespace isles::crew {

using engine::TextField;
using engine::TextStyle;

CardViking::CardViking(shell::App& app, int vikingType, Look look, engine::Point anchor)
    : DataF(app), type(vikingType) {
  moveTo(anchor);
  // Both looks get the same parts, and a plain card only hides what belongs to the pool. So
  // refreshCard() can set both numbers without asking for the look.
  const bool pool = look == Look::pool;
  const auto onCard = [&](double dx, double dy) {
    return engine::Point{kMiddleX + dx, (pool ? 46 : 32) + dy};
  };
  const std::string number = std::to_string(type);
  _sp(*this, (app.record().hero[type].gold ? "card_vikGold" : "card_vik") + number + "_mc",
      onCard(0, 0));
  _sp(*this, "stats_gain_mc", onCard(0, 41));
  _sp(*this, "pool_gain_mc", onCard(18, 41)).visible = pool;
  _sp(*this, "aby" + number + "_mc", onCard(26, -45)).visible = pool;
  // In the very corner, the fist would lie under the finger of the tutorial that explains it.
  fist = &_sp(*this, "fistIcon", onCard(-15, -45));
  fist->visible = false;
  hp_tx = &add<TextField>(app.font2(), TextStyle{19, 22, 15, kYellow});
  hp_tx->moveTo(onCard(-8.5, 41));
  n_tx = &add<TextField>(
      app.font2(), TextStyle{.width = 24, .height = 26, .size = 18, .align = engine::Align::right});
  n_tx->moveTo(onCard(17.5, 41));
  n_tx->visible = pool;
  // Must come after both text fields exist, since it writes to them.
  refreshCard();
}

void CardViking::refreshCard() {
  const shell::HeroRecord& hero = _app.record().hero[type];
  hp_tx->setText(std::to_string(hero.level));
  n_tx->setText(std::to_string(hero.nOf));
}

bool spreadsCards(const shell::App& app) {
  return app.constants().kF > 0.3;
}

}  // namespace isles::crew
