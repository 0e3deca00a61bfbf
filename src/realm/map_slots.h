#pragma once

#include "engine/geometry.h"
#include "engine/numbers.h"
#include "shell/constants.h"
#include "shell/record.h"

namespace isles::realm {

/// A place on the 3 by 3 world map.
struct MapSlot {
  int region;
  engine::Point centre;  ///< On a map 640 wide.
  engine::Point bagNudge;

  /// The map is centred on the stage.
  constexpr engine::Point on(const shell::Constants& stage) const {
    return {stage.CenterX - 320 + centre.x, centre.y};
  }
};

/// Row by row from the top left.
constexpr OneBased<MapSlot, shell::kRegions> kMapSlots{{{
    {7, {237, 123}, {-2, -3}},
    {4, {381, 121}, {-8, -5}},
    {5, {516, 123}, {-7, -6}},
    {2, {235, 237}, {0, 2}},
    {1, {377, 237}, {-2, -1}},
    {6, {517, 239}, {-2, 0}},
    {3, {237, 360}, {-1, -1}},
    {9, {381, 361}, {-2, -2}},
    {8, {515, 359}, {-1, -1}},
}}};

constexpr int mapSlotOf(int region) {
  int slot = 1;
  while (kMapSlots[slot].region != region) ++slot;
  return slot;
}

}  // namespace isles::realm
