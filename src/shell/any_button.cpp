#include "shell/any_button.h"

#include "shell/app.h"

namespace isles::shell {

Any_button::Any_button(App& app, const std::string& name, engine::Point at, std::string callName,
                       PressLook look)
    : DataF(app),
      name_button(name),
      call_name(std::move(callName)),
      skin1(_sp(*this, name + "_bt")),
      zone_(skin1.bounds()),
      look_(look),
      // Every touch passes through App, so a button lets go wherever the finger lifts.
      onTouch_(app.touches, *this, [this](const engine::Touch& touch) { touch_f(touch); }) {
  place(at);
  onTouch_.attach();
}

void Any_button::place(engine::Point at) {
  skin1.moveTo(at);
  zone_.x = at.x - zone_.width / 2;
  zone_.y = at.y - zone_.height / 2;
}

void Any_button::touch_f(const engine::Touch& touch) {
  if (touch.phase == engine::TouchPhase::moved) return;
  pressed_ = touch.phase == engine::TouchPhase::began && contains(touch.position);
  if (look_ == PressLook::shrink) skin1.setScale(pressed_ ? 0.9 : 1);
}

}  // namespace isles::shell
