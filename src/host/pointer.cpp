/*
 * Reduces mouse and finger events to one touch at a time in stage coordinates. contactOf gives an
 * event's source, phase and place as fractions of the window, and read maps the place through the
 * letterbox. A press on the stage makes its source the holder, its release frees it, and other
 * sources give nothing meanwhile.
 */
#include "host/pointer.h"

#include <algorithm>

namespace isles::host {

using engine::TouchPhase;

std::optional<engine::Touch> Pointer::read(const SDL_Event& event, engine::Size window,
                                           const Letterbox& letterbox) {
  const auto contact = contactOf(event, window);
  if (!contact) return std::nullopt;

  const engine::Point at = letterbox.toStage(contact->place);
  const double width = letterbox.stage().width;
  const double height = letterbox.stage().height;
  if (contact->phase == TouchPhase::began) {
    // The holder itself may begin again, so a release that never came does not lock it out.
    if (holder_ && holder_ != contact->source) return std::nullopt;
    if (!engine::Rect{0, 0, width, height}.contains(at)) return std::nullopt;
    holder_ = contact->source;
  }
  // With no holder this is true for every source, which drops mouse motion while no button is
  // held.
  if (holder_ != contact->source) return std::nullopt;
  // The release itself is still returned, even from off the stage.
  if (contact->phase == TouchPhase::ended) holder_.reset();

  constexpr double kInset = 0.01;  // The far edges themselves are outside.
  return engine::Touch{
      contact->phase,
      {std::clamp(at.x, 0.0, width - kInset), std::clamp(at.y, 0.0, height - kInset)}};
}

// SDL echoes fingers as mouse events and may echo the mouse as a finger; the echoes are dropped.
std::optional<Pointer::Contact> Pointer::contactOf(const SDL_Event& event, engine::Size window) {
  const auto mouse = [&](TouchPhase phase, const auto& from) -> std::optional<Contact> {
    if (from.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    // The empty source is the mouse's by its defaults. The half aims at the middle of a unit: 639
    // in a width of 1280 becomes 639.5 / 1280.
    return Contact{{}, phase, {(from.x + 0.5) / window.width, (from.y + 0.5) / window.height}};
  };
  const auto button = [&](TouchPhase phase) {
    return event.button.button == SDL_BUTTON_LEFT ? mouse(phase, event.button) : std::nullopt;
  };
  const auto finger = [&](TouchPhase phase) -> std::optional<Contact> {
    const SDL_TouchFingerEvent& from = event.tfinger;
    // A finger on a touchpad is in no window.
    if (from.touchId == SDL_MOUSE_TOUCHID || from.windowID == 0) return std::nullopt;
    return Contact{{from.touchId, from.fingerId}, phase, {from.x, from.y}};
  };

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: return button(TouchPhase::began);
    case SDL_MOUSEMOTION: return mouse(TouchPhase::moved, event.motion);
    case SDL_MOUSEBUTTONUP: return button(TouchPhase::ended);
    case SDL_FINGERDOWN: return finger(TouchPhase::began);
    case SDL_FINGERMOTION: return finger(TouchPhase::moved);
    case SDL_FINGERUP: return finger(TouchPhase::ended);
    default: return std::nullopt;
  }
}

}  // namespace isles::host
