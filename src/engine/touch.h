/*
 * Describes one step of a touch by phase and stage position, with the signal types that carry it.
 */
#pragma once

#include "engine/geometry.h"
#include "engine/signal.h"

namespace isles::engine {

enum class TouchPhase { began, moved, ended };

struct Touch {
  TouchPhase phase = TouchPhase::began;
  Point position;  ///< On the stage.
};

using TouchSignal = Signal<const Touch&>;
using TouchHandler = Handler<const Touch&>;

}  // namespace isles::engine
