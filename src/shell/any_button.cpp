/*
 * Draws a tappable picture and keeps its hit area centred on it. A press changes only the
 * picture's scale, so the hit area stays full size.
 */
#include "shell/any_button.h"

#include "shell/app.h"

namespace isles::shell {
namespace {

constexpr double kPressedScale = 0.9;

}  // namespace

Any_button::Any_button(App& app, const std::string& name, engine::Point at, CallName callName,
                       PressLook look)
    : DataF(app),
      call_name(callName),
      skin1(_sp(*this, name + "_bt")),
      zone_(skin1.bounds()),
      // Every touch passes through App, so a button lets go wherever the finger lifts.
      onTouch_(app.touches, *this, [this](const engine::Touch& touch) { touch_f(touch); }) {
  place(at);
  // With any other look the handler stays detached and the picture never shrinks.
  if (look == PressLook::shrink) onTouch_.attach();
}

void Any_button::place(engine::Point at) {
  skin1.moveTo(at);
  // The rectangle is kept by its corner: 80 wide at x 200, it starts at 160.
  zone_.x = at.x - zone_.width / 2;
  zone_.y = at.y - zone_.height / 2;
}

void Any_button::touch_f(const engine::Touch& touch) {
  // Sliding off the button leaves it looking pressed until the touch ends.
  if (touch.phase == engine::TouchPhase::moved) return;
  const bool pressed = touch.phase == engine::TouchPhase::began && contains(touch.position);
  skin1.setScale(pressed ? kPressedScale : 1);
}

}  // namespace isles::shell
