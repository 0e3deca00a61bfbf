#pragma once

#include "shell/data_f.h"

namespace isles::realm {

/// The days of the week along the bottom of the home screen, and the little viking who walks them.
class DayBar : public shell::DataF {
 public:
  /// After a departure the viking starts a day behind, and walks up to the present.
  DayBar(shell::App& app, bool goDownAfterWalk);

  /// One frame.
  void go();
  bool goMode() const { return goMode_; }

  void goUp() { motion_ = Motion::rising; }
  void goDown() { motion_ = Motion::sinking; }
  void setDown();

  /// Whether a tap there asks for the week's cards, wherever the bar is at the moment.
  bool opensCards(engine::Point point) const;

 private:
  enum class Motion { still, rising, sinking };

  double slotX(int day) const;
  void walk();

  engine::Image* card_;
  engine::Image* viking_;
  engine::Clip* walker_;
  double walkEndX_;
  bool goDownAfter_;
  bool goMode_;
  int goTime_ = 0;
  Motion motion_ = Motion::still;
};

}  // namespace isles::realm
