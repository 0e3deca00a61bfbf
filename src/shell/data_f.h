#pragma once

#include <string_view>

#include "engine/clip.h"
#include "engine/container.h"
#include "engine/text_field.h"

namespace isles::shell {

class App;

/// The base of every screen, widget, unit and effect: a container that knows the App. What it
/// makes is centred on `at` and lies on top of what `parent` already holds.
class DataF : public engine::Container {
 public:
  explicit DataF(App& app) : _app(app) {}

  /// An image.
  engine::Image& _sp(engine::Container& parent, std::string_view name, engine::Point at = {}) const;
  /// A looping clip of all the pictures whose names begin with `prefix`.
  engine::Clip& _an(engine::Container& parent, std::string_view prefix, int fps = 60,
                    engine::Point at = {}) const;
  /// A text in `font1`.
  engine::TextField& _tx(engine::Container& parent, const engine::TextStyle& style,
                         std::string_view text = {}, engine::Point at = {}) const;
  /// A random whole number from 0 to n - 1.
  int _rnd(double n) const;

  App& _app;
};

/// A point from any two numbers, since layouts mix whole and real ones.
constexpr engine::Point xy(double x, double y) {
  return {x, y};
}

}  // namespace isles::shell
