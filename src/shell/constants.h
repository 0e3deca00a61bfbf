#pragma once

#include "engine/geometry.h"

namespace isles::shell {

/// The virtual stage and the quality tier, fixed by the screen at start-up.
struct Constants {
  explicit Constants(engine::Size screen)
      : GameW(GameH * screen.width / screen.height),
        CenterX(GameW / 2),
        kF(((1.0 * GameW / GameH) / 0.0133 - 100) * 0.01),
        lowQuality(screen.height < kHdFromHeight),
        hdBg(screen.height > 800) {}

  static constexpr int GameH = 480;
  /// A screen this many pixels high and higher takes the "hd" art. The web edition's page sizes
  /// its canvas by the same rule, which the build hands it (tools/first_files).
  static constexpr int kHdFromHeight = 640;
  static constexpr int CenterY = GameH / 2;
  int GameW;
  int CenterX;
  double kF;        ///< Layouts widen by 1 + kF, which is about 1 at 4:3.
  bool lowQuality;  ///< Art comes from the "sd" folder, at one pixel to the stage unit.
  bool hdBg;        ///< The screen is tall enough to deserve "hd" battle backgrounds.
};

}  // namespace isles::shell
