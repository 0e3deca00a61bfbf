#pragma once

#include <iterator>

#include "host/seeded_random.h"
#include "shell/rnd.h"

namespace isles::test {

/// The random player's own luck, apart from the game's.
class Dice {
 public:
  explicit Dice(unsigned seed) : random_(~std::uint64_t{seed}) {}

  /// Both ends are included.
  int between(int least, int most) { return least + shell::rnd(random_, most - least + 1); }
  bool oneIn(int odds) { return between(1, odds) == 1; }
  /// The list must not be empty.
  auto pick(const auto& list) { return list[between(0, static_cast<int>(std::size(list)) - 1)]; }
  engine::Point within(const engine::Rect& area) {
    return {area.x + area.width * random_.next(), area.y + area.height * random_.next()};
  }
  engine::Random& random() { return random_; }

 private:
  host::SeededRandom random_;
};

}  // namespace isles::test
