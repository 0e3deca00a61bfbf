#pragma once

#include <gtest/gtest.h>

#include "support/player.h"

namespace isles::test {

/// Expects each area to lie on the stage, and no two to overlap.
inline void expectApartAndOnStage(Player& player, const std::vector<engine::Rect>& areas) {
  const engine::Rect stage{0, 0, 1.0 * player.app().constants().GameW, shell::Constants::GameH};
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(stage.united(areas[i]), stage) << "area " << i;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(areas[i].intersects(areas[j])) << "areas " << j << " and " << i;
    }
  }
}

}  // namespace isles::test
