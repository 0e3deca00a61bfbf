/*
 * Builds the head of the screen once from the plan; afterwards the header's setters just move the
 * crew's icon and change the two totals.
 */
#include "battle/progress_bar.h"

namespace isles::battle {

ProgressBar::ProgressBar(App& app, const Plan& plan) : DataF(app) {
  const double middle = app.centre().x;
  _sp(*this, "icon_panel_mc", {middle, 42});
  // A raid's way is empty, so the loop doesn't run and length_level, which needs a last point,
  // isn't called.
  for (const WayPoint& point : plan.way) {
    // The factor 1.0 forces a fractional division: 1500 of 5500 gives 0.27, not 0.
    mark(point.kind, 1.0 * point.distance / plan.length_level());
  }
  hero_icon_cl_ = &_sp(*this, "icon_hero_mc", {trackX(0), 25});
  _sp(*this, "enemy_icon000" + std::to_string(plan.nation), {middle + 11, 60});
  hp_tx_ = &_tx(*this, {120, 50, 20, 0x00B166, engine::Align::right}, {}, {middle - 105, 57});
  enemy_tx_ = &_tx(*this, {120, 50, 20, 0x91BBCA, engine::Align::left}, "0", {middle + 95, 57});
}

void ProgressBar::mark(Stop stop, double share) {
  const double at = 5 + trackX(share);
  if (stop == Stop::battle) _sp(*this, "action_icon_mc0001", {at, 25});
  if (stop == Stop::award) _sp(*this, "action_icon_mc0002", {at, 22});
  if (stop == Stop::boss) _sp(*this, "action_icon_mc0003", {at + 30, 25});
}

}  // namespace isles::battle
