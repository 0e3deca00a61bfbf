#pragma once

#include "crew/card_viking.h"
#include "crew/colours.h"

namespace isles::crew {

/// "+3" over the card of a type that has got recruits. It waits unseen until it is started, then
/// rises and fades.
class TextAdd : public shell::DataF {
 public:
  TextAdd(shell::App& app, const CardViking& card, int count) : DataF(app) {
    _tx(*this, {80, 40, 30, kYellow}, '+' + std::to_string(count));
    moveTo({card.x + CardViking::kMiddleX, card.y - 30});
    visible = false;
  }

  void start() { visible = true; }

  /// One frame.
  void action() {
    if (!visible) return;
    y -= kSpeed;
    if (++time_ > kRiseFrames) alpha -= kFadeStep;
  }

  bool finished() const { return time_ >= kRiseFrames + kFadeFrames; }

 private:
  static constexpr double kSpeed = 0.6;
  static constexpr double kFadeStep = 0.05;
  static constexpr int kRiseFrames = 56;
  static constexpr int kFadeFrames = 19;

  int time_ = 0;
};

}  // namespace isles::crew
