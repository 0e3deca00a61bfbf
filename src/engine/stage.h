#pragma once

#include "engine/container.h"

namespace isles::engine {

/// The root of the display list, and the source of its frames and touches. While it is stopped it
/// raises neither.
class Stage : public Container {
 public:
  Stage() = default;
  ~Stage() override { destroyChildren(); }

  void start() { running_ = true; }
  void stop() { running_ = false; }
  bool running() const { return running_; }

  /// One frame: the frame event, then the animation clock.
  void step();
  /// Gives the touch to the containers around whatever lies under it, innermost first.
  void dispatch(const Touch& touch);
  void render(DrawList& list) const { draw(list, {}, 1); }
  /// The host's turns that have ended (`Application::turnEnded`). Whoever sees this change knows
  /// that what stood on the stage before has been shown.
  int turnsEnded() const { return turnsEnded_; }
  void endTurn() { ++turnsEnded_; }

  FrameSignal frames;
  FrameSignal animationClock;

 private:
  class Graveyard : public Container {
   public:
    using Container::destroyChildren;

   private:
    Container* graveyard() override { return this; }
  };

  Container* graveyard() override { return &graveyard_; }
  bool isStage() const override { return true; }

  Graveyard graveyard_;
  bool running_ = false;
  int turnsEnded_ = 0;
};

}  // namespace isles::engine
