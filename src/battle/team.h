#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/basics.h"
#include "battle/formation.h"

namespace isles::battle {

/// One side of the battle: its units, where they stand, and the queue from which the other side
/// takes its targets.
template <class Unit>
class Team {
 public:
  Team(engine::Container& layer, Formation formation, engine::Random& random)
      : grid(formation), layer_(layer), random_(random) {}

  auto begin() const { return units_.begin(); }
  auto end() const { return units_.end(); }
  int size() const { return static_cast<int>(units_.size()); }
  Unit& operator[](int index) const { return *units_.at(static_cast<std::size_t>(index)); }
  int indexOf(const Unit& unit) const {
    return static_cast<int>(std::ranges::find(units_, &unit) - begin());
  }
  bool has(const Unit& unit) const { return indexOf(unit) < size(); }
  template <class Test>
  bool any(Test test) const {
    return std::ranges::any_of(units_, [&](const Unit* unit) { return std::invoke(test, *unit); });
  }

  bool allDead() const {
    return !any([](const Unit& unit) { return !unit.dead; });
  }
  int overallHp() const {
    int sum = 0;
    for (const Unit* unit : units_) sum += unit->hp;
    return sum;
  }

  /// The unit must be on the team's layer.
  void enlist(Unit& unit) { units_.push_back(&unit); }
  /// Whoever stands lower is drawn in front.
  void sortByDepth() {
    layer_.sortChildrenBy([](const engine::Node& node) {
      const auto* figure = dynamic_cast<const units::Puppet*>(&node);
      return figure ? figure->skin.y : node.y;
    });
  }

  /// From now on its units can be picked as targets.
  void engage() { engaged_ = true; }
  /// The units from `first` on take their stand and start reloading. So that the blows don't all
  /// fall at once, as many as half the team start late.
  void takeStand(int first = 0) {
    for (int index = first; index < size(); ++index) {
      Unit& unit = (*this)[index];
      if (unit.dead) continue;  // Or it would rise from its fall to strike again.
      unit.reload = index - first < size() / 2 ? kLateStart : 0;
      unit.reload_mode = true;
      unit.home = unit.skin.position();
    }
  }
  /// The fight is over: the dead are taken off the field.
  void standDown() {
    engaged_ = false;
    queue_.clear();
    for (Unit*& unit : units_) {
      if (unit->dead) engine::discard(unit);
    }
    std::erase(units_, nullptr);
  }

  /// A fresh target queue: the three foremost, then up to three others at random.
  void requeue() {
    queue_.clear();
    if (!engaged_) return;
    std::vector<Unit*> rest;
    for (Unit* unit : units_) {
      if (targetable(unit)) (queue_.size() < kQueueFront ? queue_ : rest).push_back(unit);
    }
    while (!rest.empty() && queue_.size() < kQueueLength) queue_.push_back(drawFrom(rest, random_));
  }
  bool queueEmpty() const { return queue_.empty(); }
  /// The next target. A queue that has none left gives null, and is rebuilt for the next pick.
  Unit* pick() {
    const auto next = std::ranges::find_if(queue_, targetable);
    Unit* picked = next == queue_.end() ? nullptr : *next;
    if (picked) queue_.erase(next);
    if (!picked || queue_.empty()) requeue();
    return picked;
  }
  /// Strikes `hits` times through a fresh queue, so a small team is hit more than once each.
  template <class Strike>
  void volley(int hits, Strike strike) {
    requeue();
    for (int hit = 0; hit < hits; ++hit) {
      if (Unit* target = pick()) strike(*target);
    }
  }

  const Formation grid;

 private:
  static constexpr int kLateStart = -60;
  static constexpr std::size_t kQueueFront = 3;
  static constexpr std::size_t kQueueLength = 6;

  static bool targetable(const Unit* unit) { return !unit->dead && !unit->special_attack_mode; }

  engine::Container& layer_;
  engine::Random& random_;
  std::vector<Unit*> units_;
  std::vector<Unit*> queue_;
  bool engaged_ = false;
};

}  // namespace isles::battle
