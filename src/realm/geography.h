#pragma once

#include <string_view>
#include <vector>

#include "engine/device.h"
#include "shell/constants.h"
#include "shell/record.h"

namespace isles::realm {

std::string_view gotName(int region);

/// Where everything stands on a region's sea chart, on a stage 640 wide.
struct RegionLayout {
  struct Port {
    engine::Point at;
    bool mirrored = false;
    int isle = 1;  ///< The island picture that it stands on, and moves with.
    engine::Rect zone;
  };
  struct Object {
    engine::Point at;
    int kind = 1;
  };

  /// Reads layouts/region<number>.json. Throws AssetError.
  static RegionLayout load(const engine::ApplicationFolder& files, int region);

  std::vector<engine::Point> isles;
  OneBased<Port, shell::kIslesPerRegion> ports;
  std::vector<Object> objects;
  OneBased<engine::Point, shell::kPrizeSlots> prizes;
  engine::Point pirate;
  std::vector<engine::Point> waves;
};

/// The x on this stage of a picture of a layout. The further right it reaches, the more it moves.
double widenedX(const shell::Constants& stage, double x, double width);
/// The same for an island picture, a few of which hold on to an edge of the chart instead.
double isleX(const shell::Constants& stage, int region, int isle, double x, double width);

}  // namespace isles::realm
