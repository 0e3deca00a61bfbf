#include "engine/container.h"

#include <optional>
#include <stdexcept>

namespace isles::engine {

bool isOnStage(const Node& node) {
  const Container* root = node.parent();
  if (!root) return false;
  while (root->parent()) root = root->parent();
  return root->isStage();
}

void Container::addChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void Container::adopt(Node& node) {
  addChild(node.parent()->release(node));
}

void Container::clear() {
  while (!children_.empty()) removeChild(*children_.back());
}

int Container::childIndex(const Node& child) const {
  // From the top, where short-lived children are.
  for (int index = numChildren() - 1; index >= 0; --index) {
    if (children_[index].get() == &child) return index;
  }
  throw std::logic_error("not a child of this container");
}

void Container::setChildIndex(const Node& child, int index) {
  auto moved = release(child);
  moved->parent_ = this;
  children_.insert(children_.begin() + std::clamp(index, 0, numChildren()), std::move(moved));
}

void Container::swapChildren(const Node& a, const Node& b) {
  std::swap(children_[childIndex(a)], children_[childIndex(b)]);
}

std::unique_ptr<Node> Container::release(const Node& child) {
  const auto place = children_.begin() + childIndex(child);
  auto released = std::move(*place);
  children_.erase(place);
  released->parent_ = nullptr;
  return released;
}

void Container::removeChild(const Node& child) {
  Container* root = this;
  while (root->parent()) root = root->parent();
  auto removed = release(child);
  if (Container* yard = root->graveyard()) yard->addChild(std::move(removed));
}

Rect Container::boundsUnder(const Matrix& matrix) const {
  std::optional<Rect> all;
  for (const auto& child : children_) {
    const Rect rect = child->boundsUnder(matrix * child->transform());
    all = all ? all->united(rect) : rect;
  }
  return all.value_or(Rect{matrix.tx, matrix.ty, 0, 0});
}

Node* Container::hitTest(Point local) {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    Node& node = **child;
    if (!node.visible || !node.touchable) continue;
    if (Node* hit = node.hitTest(node.transform().inverted().apply(local))) return hit;
  }
  return nullptr;
}

void Container::draw(DrawList& list, const Matrix& toStage, double opacity) const {
  for (const auto& child : children_) {
    if (!child->visible || child->alpha <= 0) continue;
    child->draw(list, toStage * child->transform(), opacity * std::min(child->alpha, 1.0));
  }
}

}  // namespace isles::engine
