#pragma once

#include <optional>

#include <SDL_events.h>

#include "engine/touch.h"
#include "host/letterbox.h"

namespace isles::host {

/// Turns the left mouse button and fingers into touches, one touch at a time. A touch can only
/// begin on the stage, and is held at the edge if it strays.
class Pointer {
 public:
  /// `window` is in the units of mouse events, which on a high-DPI display are not pixels.
  std::optional<engine::Touch> read(const SDL_Event& event, engine::Size window,
                                    const Letterbox& letterbox);
  /// No more is heard of the touch under way.
  void cancel() { holder_.reset(); }

 private:
  struct Source {
    SDL_TouchID device = SDL_MOUSE_TOUCHID;
    SDL_FingerID finger = 0;
    bool operator==(const Source&) const = default;
  };
  struct Contact {
    Source source;
    engine::TouchPhase phase;
    engine::Point place;  ///< In fractions of the window's sides.
  };

  static std::optional<Contact> contactOf(const SDL_Event& event, engine::Size window);

  std::optional<Source> holder_;
};

}  // namespace isles::host
