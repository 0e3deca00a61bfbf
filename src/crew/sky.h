#pragma once

#include <vector>

#include "shell/data_f.h"

namespace isles::crew {

/// The sea behind the ship, with drifting clouds and passing birds.
class Sky : public shell::DataF {
 public:
  /// The wind blows to the right for even islands.
  Sky(shell::App& app, int location);

  /// Spreads a few clouds over the sky, so that it doesn't start empty.
  void addFirstClouds();
  /// One frame.
  void advance();

 private:
  /// A cloud or a bird.
  struct Flyer {
    engine::Image* image;
    double speed;  ///< To the right.
  };

  /// It starts `headStart` along its way.
  void addCloud(double headStart);
  void addBird();
  /// A flyer that starts `margin` beyond the edge at which it enters.
  Flyer launch(engine::Image& image, bool rightward, double margin, double speed) const;
  void fly(std::vector<Flyer>& flyers) const;

  engine::Container& zone_bg;
  engine::Container& zone_bird;
  std::vector<Flyer> arrClouds;
  std::vector<Flyer> arrBirds;
  bool cloudDirect;
  int timeNewCloud = 120;
  int timeNewBird;
};

}  // namespace isles::crew
