#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace isles {

/// Truncates toward zero. What an int cannot hold saturates, and not-a-number gives 0.
constexpr int whole(double value) {
  using Limits = std::numeric_limits<int>;
  if (value >= Limits::max()) return Limits::max();
  if (value > Limits::min()) return static_cast<int>(value);
  return value <= Limits::min() ? Limits::min() : 0;
}

constexpr double toRadians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

/// An array indexed 1..N, as the game numbers its regions, islands, types and slots. An index
/// outside that range throws.
template <class T, int N>
struct OneBased {
  std::array<T, N> items{};

  constexpr T& operator[](int number) { return items.at(static_cast<std::size_t>(number) - 1); }
  constexpr const T& operator[](int number) const {
    return items.at(static_cast<std::size_t>(number) - 1);
  }
  constexpr auto begin() { return items.begin(); }
  constexpr auto end() { return items.end(); }
  constexpr auto begin() const { return items.begin(); }
  constexpr auto end() const { return items.end(); }
  static constexpr int size() { return N; }
  bool operator==(const OneBased&) const = default;
};

}  // namespace isles
