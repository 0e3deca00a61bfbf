#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// One resource out of the premium chest: its icon flies up, and its amount appears beneath it.
class ResPremium : public shell::DataF {
 public:
  ResPremium(App& app, Resource kind, int income);

  void doAction();

 private:
  Point target_;
  engine::Image& res_;
  engine::TextField& myTX_;
  units::Velocity velocity_;
};

/// The island chest: found on the way, carried in a corner of the screen, and opened after the
/// battle for a video.
class PremiumChest {
 public:
  explicit PremiumChest(DataGame& game);

  /// It flies up from the field into the corner.
  void find();
  /// It has been found, and not yet offered.
  bool due() const { return due_; }
  void offer();
  /// It is on offer, and the point is on it.
  bool closedAt(Point point) const { return closed_ && closed_->bounds().contains(point); }
  /// Pays out at once.
  void open();

 private:
  enum class Flight { growing, shrinking, leaving };

  void flyChest_f();

  DataGame& game_;
  bool due_ = false;
  engine::Image* flyer_ = nullptr;
  Flight flight_ = Flight::growing;
  engine::Image* closed_ = nullptr;
  std::vector<ResPremium*> arrResPremium_;
  engine::FrameHandler flying_;  ///< Goes on in a pause.
  Phase spilling_;
};

}  // namespace isles::battle
