// Prints, as JSON, what the web edition's page asks for ahead of the program: the files that the
// loader and then the title wait for in each tier of art, and the screen's height from which the
// "hd" tier is taken. The web build bundles it into the page, so that the page's first files and
// the size of its canvas follow the game's own tables.

#include <iostream>

#include <nlohmann/json.hpp>

#include "shell/scene_assets.h"

int main() {
  using isles::shell::Constants;
  const int hd = Constants::kHdFromHeight;
  nlohmann::json tiers;
  // Only the height decides the tier; the width gives a stage of 16:9.
  for (const auto& [name, height] : {std::pair{"sd", hd - 1}, {"hd", hd}}) {
    nlohmann::json groups = nlohmann::json::array();
    const Constants constants({.width = height * 16 / 9, .height = height});
    for (const auto& group : isles::shell::firstFiles(constants)) {
      groups.push_back({{"fonts", group.fonts}, {"atlases", group.atlases}});
    }
    tiers[name] = groups;
  }
  std::cout << nlohmann::json{{"hdFromHeight", hd}, {"tiers", tiers}}.dump(2) << '\n';
  return std::cout.good() ? 0 : 1;
}
