// Any pose file is either refused or gives a finite pose for every part at every step.

#include "units/poses.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  using namespace isles::units;
  try {
    const Figure figure("f.pose", {data, size});
    for (const Ani ani : figure.animations()) {
      const PoseTable& table = figure.table(ani);
      for (int step = 0; step < table.steps(); ++step) {
        for (const Pose& pose : table.at(step)) {
          if (!std::isfinite(pose.angle + pose.tx + pose.ty)) std::abort();
        }
      }
    }
  } catch (const isles::engine::AssetError&) {
  }
  return 0;
}
