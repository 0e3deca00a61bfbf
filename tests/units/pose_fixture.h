#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_host.h"
#include "units/poses.h"

namespace isles::units {

/// Reads the pose files of one family of figures, <family>1.pose and onward.
class PoseFixture : public testing::Test {
 protected:
  explicit PoseFixture(std::string family) : family_(std::move(family)) {}

  const Figure& figure(int type) { return library_.figure(family_ + std::to_string(type)); }

  Pose pose(int type, Ani ani, std::string_view part, int step) {
    return figure(type).table(ani).at(step)[figure(type).partIndex(part).value()];
  }

  /// The parts that jump when `to` starts after the last step of `from`.
  std::vector<std::string> jumps(int type, Ani from, Ani to) {
    const int last = figure(type).table(from).steps() - 1;
    std::vector<std::string> parts;
    for (const std::string& part : figure(type).parts()) {
      const Pose a = pose(type, from, part, last);
      const Pose b = pose(type, to, part, 0);
      if (std::abs(std::remainder(a.angle - b.angle, 360)) > 1e-6 ||
          std::hypot(a.tx - b.tx, a.ty - b.ty) > 1e-6) {
        parts.push_back(part);
      }
    }
    return parts;
  }

 private:
  std::string family_;
  host::DiskApplicationFolder files_{test::appDir()};
  PoseLibrary library_{files_};
};

}  // namespace isles::units
