/*
 * Loads a region's chart from JSON and fits its x positions to the actual stage. load() turns JSON
 * errors into an AssetError, so the helpers can read fields without testing for them first.
 * widenedX() and isleX() are meant for the layout's raw coordinates, which load() leaves as the
 * file has them.
 */
#include "realm/geography.h"

#include <string>

#include <nlohmann/json.hpp>

namespace isles::realm {
namespace {

using nlohmann::json;

constexpr OneBased<std::string_view, shell::kRegions> kNames{
    {"Central Region", "Western Region", "Southwestern Region", "Northern Region",
     "Northeastern Region", "Eastern Region", "Northwestern Region", "Southeastern Region",
     "Southern Region"}};

constexpr int kLayoutWidth = 640;
constexpr int kChartLeft = 125;  ///< Just clear of the side panel.

engine::Point pointOf(const json& entry) {
  return {entry.at("x"), entry.at("y")};
}

RegionLayout::Port portOf(const json& entry) {
  const json& zone = entry.at("zone");
  // The file gives a zone by its centre, the Rect wants a corner: centre 100, 80 with size 40 by
  // 20 becomes 80, 70, 40, 20.
  const engine::Point centre = pointOf(zone);
  const double width = zone.at("w");
  const double height = zone.at("h");
  return {pointOf(entry),
          entry.at("mirrored"),
          entry.at("isle"),
          {centre.x - width / 2, centre.y - height / 2, width, height}};
}

RegionLayout layoutOf(const json& file) {
  RegionLayout layout;
  for (const json& isle : file.at("isles")) layout.isles.push_back(pointOf(isle));
  // Slots count from 1 and JSON arrays from 0. A list that is too short throws in at(), and
  // surplus entries are ignored.
  for (int slot = 1; slot <= layout.ports.size(); ++slot) {
    layout.ports[slot] = portOf(file.at("ports").at(slot - 1));
  }
  for (const json& object : file.at("objects")) {
    layout.objects.push_back({pointOf(object), object.at("kind")});
  }
  for (int slot = 1; slot <= layout.prizes.size(); ++slot) {
    layout.prizes[slot] = pointOf(file.at("prizes").at(slot - 1));
  }
  layout.pirate = pointOf(file.at("pirate"));
  for (const json& wave : file.at("waves")) layout.waves.push_back({wave.at(0), wave.at(1)});
  return layout;
}

}  // namespace

std::string_view gotName(int region) {
  return kNames[region];
}

RegionLayout RegionLayout::load(const engine::ApplicationFolder& files, int region) {
  const std::string path = "layouts/region" + std::to_string(region) + ".json";
  try {
    RegionLayout layout = layoutOf(json::parse(files.read(path)));
    for (const Port& port : layout.ports) {
      if (port.isle < 1 || port.isle > std::ssize(layout.isles)) {
        throw engine::AssetError(path + ": a port stands on no island");
      }
    }
    return layout;
  } catch (const json::parse_error& error) {
    // Its own message would quote the bytes.
    throw engine::AssetError(path + ": it is no JSON from byte " + std::to_string(error.byte));
  } catch (const json::exception& error) {
    throw engine::AssetError(path + ": " + error.what());
  }
}

double widenedX(const shell::Constants& stage, double x, double width) {
  // The shift grows with the picture's right edge: it is nothing at 125 and the full kF at 640.
  // With kF 0.2, x 300 and width 82.5 the edge is halfway, so x becomes 330.
  return x * (1 + stage.kF * (x + width - kChartLeft) / (kLayoutWidth - kChartLeft));
}

double isleX(const shell::Constants& stage, int region, int isle, double x, double width) {
  const bool holdsLeftEdge = (region == 5 && isle == 1) || (region == 8 && isle == 3);
  const bool holdsRightEdge = region == 9 && isle == 5;
  if (holdsLeftEdge) return x;
  // Keeps the distance to the right edge: x 500 is 140 short of 640, so on a stage 760 wide it
  // becomes 620.
  if (holdsRightEdge) return stage.GameW - (kLayoutWidth - x);
  return widenedX(stage, x, width);
}

}  // namespace isles::realm
