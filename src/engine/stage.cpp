#include "engine/stage.h"

#include <utility>
#include <vector>

namespace isles::engine {

void Stage::step() {
  if (!running_) return;
  frames.emit();
  animationClock.emit();
  graveyard_.destroyChildren();
}

void Stage::dispatch(const Touch& touch) {
  if (!running_) return;
  // The route is fixed beforehand, as handlers may rebuild the tree and attach one another.
  std::vector<std::pair<TouchSignal*, TouchSignal::Mark>> route;
  const Node* target = hitTest(touch.position);
  for (Container* stop = target ? target->parent() : this; stop; stop = stop->parent()) {
    route.emplace_back(&stop->touches, stop->touches.mark());
  }
  for (const auto& [signal, mark] : route) signal->emitUpTo(mark, touch);
  graveyard_.destroyChildren();
}

}  // namespace isles::engine
