#pragma once

#include "engine/geometry.h"

namespace isles::engine {

class Container;
class DrawList;

/// Anything in the display list. A node is scaled and turned about its pivot, and the pivot is
/// placed at (x, y) of its parent, which owns it.
class Node {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;  ///< Radians, clockwise.
  Point pivot;
  double alpha = 1;  ///< Drawn as if clamped to 0..1.
  bool visible = true;
  bool touchable = true;

  Point position() const { return {x, y}; }
  void moveTo(Point place) {
    x = place.x;
    y = place.y;
  }
  void setScale(double scale) { scaleX = scaleY = scale; }

  /// From the node's own coordinates to its parent's.
  Matrix transform() const;
  Matrix toStage() const;
  Point globalToLocal(Point onStage) const { return toStage().inverted().apply(onStage); }

  /// The upright rectangle around the node, hidden parts included, once mapped by `matrix`.
  virtual Rect boundsUnder(const Matrix& matrix) const = 0;
  Rect localBounds() const { return boundsUnder({}); }
  /// In the parent's coordinates.
  Rect bounds() const { return boundsUnder(transform()); }
  Rect stageBounds() const { return boundsUnder(toStage()); }
  double width() const { return bounds().width; }
  double height() const { return bounds().height; }
  /// Scales an unturned node to the given size.
  void setWidth(double width) { scaleX = width / localBounds().width; }
  void setHeight(double height) { scaleY = height / localBounds().height; }

  Container* parent() const { return parent_; }
  /// Takes the node out of its parent for good. It stays valid until the stage has finished the
  /// frame or touch at hand, so a handler may remove the very object that it runs on.
  void remove();

  /// The innermost visible and touchable node at a point of this node's own coordinates.
  virtual Node* hitTest(Point local);
  virtual void draw(DrawList& list, const Matrix& toStage, double opacity) const = 0;

 private:
  friend class Container;
  Container* parent_ = nullptr;
};

/// Removes the node, if there is one, and forgets it.
template <class T>
void discard(T*& node) {
  if (node) node->remove();
  node = nullptr;
}

}  // namespace isles::engine
