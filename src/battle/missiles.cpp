/*
 * Moves the missiles that cross the stage and tells when each has landed. An arrow flies straight
 * towards a rolled point, while a lob loses rise each frame until it has passed its x.
 */
#include "battle/missiles.h"

namespace isles::battle {

AbyArrow::AbyArrow(App& app, std::string_view picture, From side) : Missile(app.picture(picture)) {
  const shell::Constants& stage = app.constants();
  const int forward = side == From::boat ? 1 : -1;
  x = side == From::boat ? -100 : stage.GameW + 100;
  y = 50 + shell::rnd(app.random(), 150);
  aim_.x = stage.CenterX + forward * (50 + shell::rnd(app.random(), stage.CenterX - 80));
  aim_.y = CenterY - 75 + shell::rnd(app.random(), 180);
  const double heading = units::got_vracenie(position(), aim_);
  velocity_ = units::Velocity::along(heading, 15);
  scaleX = forward;
  rotation = toRadians(heading + forward * 90);
}

bool AbyArrow::fly() {
  velocity_.move(*this);
  // The time limit ends a flight that steps over its aim without coming within kReach.
  return units::within(kReach, position(), aim_) || ++timeOfFly_ > kFlightLimit;
}

// For a throw to the right, a toX of 360 takes 180 / 360 = 0.5 off the rise each frame, and a toX
// of 180 takes 1.
Lob::Lob(App& app, std::string_view picture, const Arc& arc)
    : Missile(app.picture(picture)),
      arc_(arc),
      downK_(180.0 / (arc.speedX > 0 ? arc.toX : app.constants().GameW - arc.toX)) {
  moveTo({arc.fromX, 150});
}

bool Lob::fly() {
  x += arc_.speedX;
  y -= arc_.rise;
  arc_.rise -= downK_;
  rotation += arc_.spin;
  return arc_.speedX > 0 ? x > arc_.toX : x < arc_.toX;
}

void Volley::clear() {
  for (Missile* missile : flying_) missile->remove();
  flying_.clear();
}

}  // namespace isles::battle
