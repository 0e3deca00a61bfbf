#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/any_button.h"

namespace isles::shell {

/// The base of screens and of widgets that own buttons.
class DataGeneral : public DataF {
 public:
  using DataF::DataF;

  /// Makes a button on top of `layer` and appends it to `arr_buttons`.
  Any_button& _make_button(const std::string& name, engine::Container& layer, engine::Point at,
                           CallName callName, PressLook look = PressLook::shrink);
  /// Removes the first button with this call name, if there is one.
  void re_special_bt(CallName callName);

  /// The buttons whose hit areas hold the point, hidden ones too, in creation order. The list is a
  /// copy, so acting on a button may make and remove others.
  std::vector<Any_button*> buttonsAt(engine::Point point) const;

  std::vector<Any_button*> arr_buttons;
};

/// Hears of one phase of the touches on a container, as points in its coordinates. By default
/// that is the end: only the place where the finger lifts counts. It starts detached.
class TapHandler : public engine::TouchHandler {
 public:
  TapHandler(engine::Container& target, std::function<void(engine::Point)> call,
             engine::TouchPhase phase = engine::TouchPhase::ended);
};

}  // namespace isles::shell
