#pragma once

#include <SDL_rect.h>

#include "engine/geometry.h"

namespace isles::host {

/// The largest 16:9 window that leaves some of the desktop's free area showing around it.
engine::Size defaultWindowSize(engine::Size desktop);

/// The most of a window that has a shape the game is laid out for, from 4:3 to 20:9.
engine::Size playableScreen(engine::Size window);

/// Where the game's screen lies in a window: as large as fits, and centred.
class Letterbox {
 public:
  /// `window` and `screen` are in pixels; `stage` is what the game calls its screen's size.
  Letterbox(engine::Size window, engine::Size screen, engine::Size stage);

  const SDL_Rect& viewport() const { return viewport_; }
  engine::Size stage() const { return stage_; }
  double pixelScale() const { return static_cast<double>(viewport_.h) / stage_.height; }

  /// The place is in fractions of the window's sides. The result is off the stage in the bars.
  engine::Point toStage(engine::Point place) const;
  /// The other way: where a point of the stage is, in fractions of the window's sides.
  engine::Point toWindow(engine::Point point) const;

 private:
  engine::Size window_;
  engine::Size stage_;
  SDL_Rect viewport_{};
};

}  // namespace isles::host
