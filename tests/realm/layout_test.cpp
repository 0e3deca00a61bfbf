#include <gtest/gtest.h>

#include "support/home.h"

namespace isles::test {
namespace {

using engine::Rect;

struct Target {
  std::string name;
  Rect area;
};

/// Everything that can be tapped on the chart of a region, on this stage.
std::vector<Target> targetsOf(const realm::RegionLayout& layout, int region,
                              const shell::Constants& stage, const shell::App& app) {
  const auto placed = [&](const char* name, engine::Point at) {
    const engine::PictureRef picture = app.picture(name);
    return Rect{realm::widenedX(stage, at.x, picture->width) - picture->width / 2,
                at.y - picture->height / 2, picture->width, picture->height};
  };
  std::vector<Target> targets{{"the ship", placed("pirateBoat1", layout.pirate)}};
  for (int slot = 1; slot <= layout.ports.size(); ++slot) {
    const auto& port = layout.ports[slot];
    const double x = layout.isles.at(port.isle - 1).x;
    const double width =
        app.picture("isle" + std::to_string(region) + "_" + std::to_string(port.isle))->width;
    Rect zone = port.zone;
    zone.x += realm::isleX(stage, region, port.isle, x, width) - x;
    targets.push_back({"port " + std::to_string(slot), zone});
  }
  for (int slot = 1; slot <= layout.prizes.size(); ++slot) {
    targets.push_back({"chest " + std::to_string(slot), placed("prize0001", layout.prizes[slot])});
  }
  return targets;
}

/// The first target whose middle, give or take a fingertip's error, is not its own.
std::string firstClash(const std::vector<Target>& targets, double stageWidth) {
  constexpr double kSlip = 12;
  std::vector<Target> obstacles{{"the side panel", {-100, 0, 100 + realm::kSidePanelWidth, 480}},
                                {"the right edge", {stageWidth, 0, 1000, 480}},
                                {"the collect button", {stageWidth - 98, 10, 76, 76}},
                                {"the week cards", {stageWidth - 53, 423, 53, 57}}};
  obstacles.insert(obstacles.end(), targets.begin(), targets.end());
  for (const Target& target : targets) {
    const engine::Point middle = target.area.centre();
    const Rect aim{middle.x - kSlip, middle.y - kSlip, 2 * kSlip, 2 * kSlip};
    for (const Target& obstacle : obstacles) {
      if (obstacle.name != target.name && obstacle.area.intersects(aim)) {
        return target.name + " lies under " + obstacle.name;
      }
    }
  }
  return {};
}

TEST(Layouts, EveryPortChestAndShipCanBeTappedAtEveryStageWidth) {
  Player player({.record = afterTutorial(), .web = true});  // It holds every region's pictures.
  goHome(player);
  for (int region = 1; region <= shell::kRegions; ++region) {
    const auto layout = realm::RegionLayout::load(player.app().files(), region);
    for (int width = 640; width <= 1066; ++width) {
      const shell::Constants stage({width, 480});
      const std::string clash = firstClash(targetsOf(layout, region, stage, player.app()), width);
      EXPECT_EQ(clash, "") << "region " << region << " at width " << width;
      if (!clash.empty()) break;
    }
  }
}

TEST(Layouts, EveryPortChestAndShipAnswersItsTap) {
  for (const engine::Size screen : {k4by3, k16by9, k20by9}) {
    auto record = afterTutorial();
    for (shell::RegionRecord& region : record.region) region.open = region.tax = true;
    record.dayType1 = 1;
    record.dayType2 = 2;
    Player player({.record = record, .screen = screen});
    goHome(player);
    for (int region = 1; region <= shell::kRegions; ++region) {
      SCOPED_TRACE("region " + std::to_string(region) + " at " + std::to_string(screen.width));
      player.record().pirateRegion = region;
      std::ranges::fill(player.record().region[region].prize, true);
      openRegion(player, region);
      player.run(30);
      for (int taps = 0; taps < shell::kPrizeSlots; ++taps) player.tap(*player.image("prize0001"));
      EXPECT_FALSE(player.image("prize0001") || house(player).choseId());
      for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
        tapPort(player, slot);
        EXPECT_EQ(house(player).choseId(), shell::locationOf(region, slot));
      }
      player.tap(*player.image("pirateBoat1"));
      EXPECT_EQ(house(player).choseId(), realm::kPirateShip);
      EXPECT_TRUE(player.record().region[region].tax);
      player.tap("backR");
      player.tap("back");
    }
  }
}

TEST(Layouts, ABrokenFileIsAnAssetError) {
  MemoryFiles files;
  for (const char* text : {"", "[]", R"({"isles": [], "ports": []})"}) {
    files.files["layouts/region1.json"] = text;
    EXPECT_THROW(realm::RegionLayout::load(files, 1), engine::AssetError) << text;
  }
}

}  // namespace

}  // namespace isles::test
