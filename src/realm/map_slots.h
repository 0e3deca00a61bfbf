#pragma once

#include "engine/geometry.h"
#include "engine/numbers.h"
#include "shell/constants.h"
#include "shell/record.h"

namespace isles::realm {

/// A place on the 3 by 3 world map.
struct MapSlot {
  engine::Point centre;  ///< On a map 640 wide.
  engine::Point bagNudge;

  /// The map is centred on the stage.
  constexpr engine::Point on(const shell::Constants& stage) const {
    return {stage.CenterX - 320 + centre.x, centre.y};
  }
};

/// Row by row from the top left.
constexpr OneBased<MapSlot, shell::kRegions> kMapSlots{{{
    {{237, 123}, {-2, -3}},
    {{381, 121}, {-8, -5}},
    {{516, 123}, {-7, -6}},
    {{235, 237}, {0, 2}},
    {{377, 237}, {-2, -1}},
    {{517, 239}, {-2, 0}},
    {{237, 360}, {-1, -1}},
    {{381, 361}, {-2, -2}},
    {{515, 359}, {-1, -1}},
}}};

constexpr const MapSlot& mapSlotOf(int region) {
  return kMapSlots[shell::kPieceOfRegion[region]];
}

constexpr int regionInSlot(int slot) {
  int region = 1;
  while (shell::kPieceOfRegion[region] != slot) ++region;
  return region;
}

}  // namespace isles::realm
