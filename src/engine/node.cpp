/*
 * Works out a node's map to its parent and, through the chain of parents, to the stage.
 */
#include "engine/node.h"

#include <cmath>

#include "engine/container.h"

namespace isles::engine {

Matrix Node::transform() const {
  Matrix m{scaleX, 0, 0, scaleY};
  if (rotation != 0) {
    const double cos = std::cos(rotation);
    const double sin = std::sin(rotation);
    m = {scaleX * cos, scaleX * sin, -scaleY * sin, scaleY * cos};
  }
  // Makes the pivot land on (x, y): with scale 2, pivot (10, 5) and position (100, 50), the shift
  // is (20, 10), so tx is 80 and ty 40.
  const Point shift = m.apply(pivot);
  m.tx = x - shift.x;
  m.ty = y - shift.y;
  return m;
}

Matrix Node::toStage() const {
  return parent_ ? parent_->toStage() * transform() : transform();
}

void Node::remove() {
  if (parent_) parent_->removeChild(*this);
}

Node* Node::hitTest(Point local) {
  return localBounds().contains(local) ? this : nullptr;
}

}  // namespace isles::engine
