#pragma once

#include "shell/app.h"
#include "units/boss.h"
#include "units/viking.h"

namespace isles::battle {

// The words of the other modules that the whole battle is written in.
using engine::Point;
using shell::App;
using shell::Record;
using shell::Resource;
using shell::xy;
using units::Ani;
using units::AttackStage;
using units::Enemy;
using units::Foe;
using units::Gait;
using units::UnitBase;
using units::Viking;

constexpr int CenterY = shell::Constants::CenterY;

/// The reload count that a unit must reach before a normal attack.
constexpr int RELOAD_OVERALL = 10;
/// Speeds, in pixels a frame.
constexpr double SPEED_FLY = 10;
constexpr double speed_viking = 4;
constexpr double speed_enemy = 3;
constexpr int speed_world = 8;

/// A flight has arrived this near to its aim, or after this many frames.
constexpr double kReach = 50;
constexpr int kFlightLimit = 120;

/// The colour of the panels' texts.
constexpr engine::Colour kPanelGold = 0xF8DA00;

constexpr std::array kResources{Resource::gold, Resource::stuff, Resource::food, Resource::runes};

/// A number for each resource.
struct PerResource {
  int& operator[](Resource kind) { return amounts.at(static_cast<std::size_t>(kind) - 1); }
  int operator[](Resource kind) const { return amounts.at(static_cast<std::size_t>(kind) - 1); }
  /// Saturates rather than overflows.
  PerResource& operator+=(const PerResource& more) {
    for (const Resource kind : kResources) (*this)[kind] = whole(1.0 * (*this)[kind] + more[kind]);
    return *this;
  }
  bool operator==(const PerResource&) const = default;

  std::array<int, kResources.size()> amounts{};
};

/// What a battle, or a part of it, brings in.
using Take = PerResource;

/// Takes a random element out of a list, which must not be empty.
template <class T>
T drawFrom(std::vector<T>& list, engine::Random& random) {
  const auto place = list.begin() + shell::rnd(random, static_cast<double>(list.size()));
  T drawn = std::move(*place);
  list.erase(place);
  return drawn;
}

/// The step by which a counter reaches `total` in at most `frames`.
inline int countingSpeed(int total, int frames) {
  return whole(std::ceil(1.0 * total / frames));
}

}  // namespace isles::battle
