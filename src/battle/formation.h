#pragma once

#include <span>

#include "engine/geometry.h"

namespace isles::battle {

/// The places of one side. Slot 1 is the front.
class Formation {
 public:
  static Formation ofVikings(int centreX);
  static Formation ofEnemies(int centreX);
  /// The commander's escort stands in two short ranks.
  static Formation ofEscort(int centreX);

  engine::Point operator[](int slot) const {
    const engine::Point offset = slots_[static_cast<std::size_t>(slot) - 1];
    return {offset.x + centreX_, offset.y};
  }
  int size() const { return static_cast<int>(slots_.size()); }

 private:
  Formation(std::span<const engine::Point> slots, int centreX) : slots_(slots), centreX_(centreX) {}

  std::span<const engine::Point> slots_;
  int centreX_;
};

}  // namespace isles::battle
