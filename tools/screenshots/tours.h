#pragma once

#include <functional>
#include <string>
#include <vector>

#include "camera.h"

namespace isles::screenshots {

/// A walk through one part of the game, which takes pictures on its way.
struct Tour {
  std::string name;
  std::function<void(Camera&)> walk;
};

std::vector<Tour> shellTours();
std::vector<Tour> homeTours();
std::vector<Tour> crewTours();
std::vector<Tour> battleTours();

/// Adds the tours `<name>01` to `<name><count>`.
inline void addSeries(std::vector<Tour>& tours, const std::string& name, int count,
                      void (*walk)(Camera&, int)) {
  for (int number = 1; number <= count; ++number) {
    tours.push_back({numbered(name, number), [=](Camera& camera) { walk(camera, number); }});
  }
}

}  // namespace isles::screenshots
