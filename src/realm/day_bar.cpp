/*
 * Runs the day bar frame by frame: a figure walks one slot forward while the bar itself can sink
 * or rise. go() drives both, and the walk and the vertical motion hold separate states, so they
 * can overlap. A still picture and a running clip take turns as the figure, and walk() sets the
 * visibility of both together.
 */
#include "realm/day_bar.h"

#include <utility>

#include "shell/app.h"

namespace isles::realm {
namespace {

using shell::xy;

constexpr double kDownY = 27;
constexpr int kFramesBeforeWalk = 10;
constexpr double kWalkSpeed = 0.7;

}  // namespace

DayBar::DayBar(shell::App& app, bool goDownAfterWalk)
    : DataF(app),
      walkEndX_(slotX(app.record().day)),
      goDownAfter_(goDownAfterWalk),
      goMode_(std::exchange(app.record().dayGo, false)) {
  const int right = app.constants().GameW;
  // On day 3 of a stage 640 wide the walk leads from x 242 to 302, and at 0.7 a frame it takes 86
  // frames.
  const engine::Point start{goMode_ ? slotX(app.record().day - 1) : walkEndX_, 430};
  _sp(*this, "scaleDay", xy(right - 278, 462));
  card_ = &_sp(*this, "cardsIcon", xy(right - 30, 450));
  viking_ = &_sp(*this, "vikingMiniature", start);
  walker_ = &_an(*this, "vikRun_", 10, start);
  walker_->visible = false;
}

double DayBar::slotX(int day) const {
  return _app.constants().GameW - 518 + 60 * day;
}

void DayBar::go() {
  // Walking comes first, so a goDown() from walk() already moves the bar in this same frame.
  if (goMode_ && ++goTime_ > kFramesBeforeWalk) walk();
  if (motion_ == Motion::sinking && ++y >= kDownY) setDown();
  if (motion_ == Motion::rising && --y < 1) {
    y = 0;
    motion_ = Motion::still;
    viking_->visible = true;
  }
}

void DayBar::walk() {
  walker_->x += kWalkSpeed;
  goMode_ = walker_->x <= walkEndX_;
  // A region that is opened during the walk sinks the bar under his feet.
  const bool barInSight = y < kDownY;
  walker_->visible = barInSight && goMode_;
  viking_->visible = barInSight && !goMode_;
  if (goMode_) return;
  // From the end of a week he jumps back to the first day of the next.
  viking_->x = slotX(_app.record().day);
  if (goDownAfter_) goDown();
}

void DayBar::setDown() {
  y = kDownY;
  motion_ = Motion::still;
  viking_->visible = walker_->visible = false;
}

bool DayBar::opensCards(engine::Point point) const {
  const engine::Rect corner{_app.constants().GameW - 47.0, 444, 46, 36};
  return card_->bounds().contains(point) || corner.contains(point);
}

}  // namespace isles::realm
