/*
 * Keeps the list of a screen's buttons in step with the layers that show them, and finds those
 * under a point. Screens turn a tap into a point, then ask for its buttons.
 */
#include "shell/data_general.h"

#include <algorithm>
#include <iterator>

namespace isles::shell {

Any_button& DataGeneral::_make_button(const std::string& name, Container& layer, engine::Point at,
                                      CallName callName, PressLook look) {
  return *arr_buttons.emplace_back(&layer.add<Any_button>(_app, name, at, callName, look));
}

void DataGeneral::re_special_bt(CallName callName) {
  const auto found = std::ranges::find(arr_buttons, callName, &Any_button::call_name);
  if (found == arr_buttons.end()) return;
  (*found)->remove();
  // The list holds bare pointers, so a removed button must leave it too, or buttonsAt would still
  // test it.
  arr_buttons.erase(found);
}

std::vector<Any_button*> DataGeneral::buttonsAt(engine::Point point) const {
  std::vector<Any_button*> hit;
  std::ranges::copy_if(arr_buttons, std::back_inserter(hit),
                       [&](const Any_button* button) { return button->contains(point); });
  return hit;
}

TapHandler::TapHandler(engine::Container& target, std::function<void(engine::Point)> call,
                       engine::TouchPhase phase)
    : Handler(target.touches, target,
              [&target, phase, call = std::move(call)](const engine::Touch& touch) {
                // Touches come in global coordinates. The target is held by reference and must
                // outlive the handler.
                if (touch.phase == phase) call(target.globalToLocal(touch.position));
              }) {}

}  // namespace isles::shell
