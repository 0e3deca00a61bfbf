#pragma once

#include "battle/plan.h"

namespace isles::battle {

/// The head of the screen: the way with its stops, the crew's place on it, and both sides' health.
class ProgressBar : public shell::DataF {
 public:
  ProgressBar(App& app, const Plan& plan);

  /// `share` of the way lies behind the crew.
  void showProgress(double share) { hero_icon_cl_->x = trackX(std::min(share, 1.0)); }
  void showCrewHp(int total) { hp_tx_->setText(std::to_string(total)); }
  void showEnemyHp(int total) { enemy_tx_->setText(std::to_string(total)); }

 private:
  double trackX(double share) const { return _app.centre().x - 145 + 287 * share; }
  void mark(Stop stop, double share);

  engine::Image* hero_icon_cl_;
  engine::TextField* hp_tx_;
  engine::TextField* enemy_tx_;
};

}  // namespace isles::battle
