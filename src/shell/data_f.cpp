/*
 * Makes the pictures, clips and texts of every screen by one pattern: look up the art or font
 * through App, add the node to the parent, then move it into place.
 */
#include "shell/data_f.h"

#include "shell/app.h"

namespace isles::shell {
namespace {

// Returns the node in its own type, so callers can go on to set its width or text.
template <class T>
T& placed(T& node, engine::Point at) {
  node.moveTo(at);
  return node;
}

}  // namespace

engine::Image& DataF::_sp(Container& parent, std::string_view name, engine::Point at) const {
  return placed(parent.add<engine::Image>(_app.picture(name)), at);
}

engine::Clip& DataF::_an(Container& parent, std::string_view prefix, int fps,
                         engine::Point at) const {
  return placed(parent.add<engine::Clip>(_app.animationClock(), _app.pictures(prefix), fps), at);
}

engine::TextField& DataF::_tx(Container& parent, const engine::TextStyle& style,
                              std::string_view text, engine::Point at) const {
  return placed(parent.add<engine::TextField>(_app.font1(), style, text), at);
}

int DataF::_rnd(double n) const {
  return rnd(_app.random(), n);
}

}  // namespace isles::shell
