#pragma once

#include <string>

#include "shell/call_name.h"
#include "shell/data_f.h"

namespace isles::shell {

enum class PressLook { shrink, none };

/// A picture that is tapped. It only looks pressed: its screen tests it and acts on `call_name`.
///
/// The button stays at its container's origin and its picture carries the position, so hiding or
/// moving the button doesn't change where it hits; place() does.
class Any_button : public DataF {
 public:
  /// Shows the picture `name` + "_bt".
  Any_button(App& app, const std::string& name, engine::Point at, CallName callName,
             PressLook look);

  /// The hit area.
  const engine::Rect& zone() const { return zone_; }
  bool contains(engine::Point point) const { return zone_.contains(point); }
  /// Moves both the picture and the hit area.
  void place(engine::Point at);

  const CallName call_name;
  engine::Image& skin1;

 private:
  void touch_f(const engine::Touch& touch);

  engine::Rect zone_;
  engine::TouchHandler onTouch_;
};

}  // namespace isles::shell
