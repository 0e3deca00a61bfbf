#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "support/player.h"

namespace isles::test {

/// Counts the visits to the game's remoter places, to show that random play gets there.
class Sights {
 public:
  Sights();

  void lookAround(Player& player);
  void print(std::ostream& out) const;

 private:
  std::map<std::string, int> visits_;
  std::set<std::string> inView_;
};

}  // namespace isles::test
