#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/touch.h"

namespace isles::engine {

/// A node that owns others and draws them in order, the first lowest.
///
/// A subclass's members are destroyed before its children, so a child's destructor must not reach
/// back into its parent.
class Container : public Node {
 public:
  /// Makes a child on top of the others.
  template <class T = Container, class... Args>
  T& add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *child;
    addChild(std::move(child));
    return added;
  }
  void addChild(std::unique_ptr<Node> child);
  /// Moves a node from its parent, which may be this one, to the top of this container.
  void adopt(Node& node);
  /// Removes every child, as Node::remove does.
  void clear();

  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int numChildren() const { return static_cast<int>(children_.size()); }
  int childIndex(const Node& child) const;
  /// The index is clamped to the children there are.
  void setChildIndex(const Node& child, int index);
  void swapChildren(const Node& a, const Node& b);

  /// Orders the children by `key(const Node&)`, lowest first; equals keep their order. It is an
  /// insertion sort, since depth order hardly changes between frames, and allocates nothing.
  template <class Key>
  void sortChildrenBy(Key key) {
    const auto lower = [&](const auto& a, const auto& b) { return key(*a) < key(*b); };
    for (auto next = children_.begin(); next != children_.end(); ++next) {
      std::rotate(std::upper_bound(children_.begin(), next, *next, lower), next, next + 1);
    }
  }

  Rect boundsUnder(const Matrix& matrix) const override;
  Node* hitTest(Point local) override;
  void draw(DrawList& list, const Matrix& toStage, double opacity) const override;

  /// Touches on anything within, innermost container first.
  TouchSignal touches;

 protected:
  void destroyChildren() { children_.clear(); }

 private:
  friend class Node;
  friend bool isOnStage(const Node& node);

  /// Asked of a tree's root: where its removed nodes wait to be destroyed. With none, they are
  /// destroyed at once.
  virtual Container* graveyard() { return nullptr; }
  virtual bool isStage() const { return false; }

  std::unique_ptr<Node> release(const Node& child);
  void removeChild(const Node& child);

  std::vector<std::unique_ptr<Node>> children_;
};

}  // namespace isles::engine
