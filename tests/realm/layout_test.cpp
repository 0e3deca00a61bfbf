/*
 * Tests the region charts by geometry, over stage widths from 640 to 1066, and by real taps on
 * three screens. The geometric tests read each region's layout, place its pictures with the realm
 * functions that widen a chart, and look for targets in each other's way or for land under things
 * that float. They look up island pictures of one region after another, so holdEveryRegion must
 * run before them. The last test feeds broken text to the layout loader and expects an AssetError.
 */
#include <gmock/gmock.h>

#include "crew/calls.h"
#include "host/pixels.h"
#include "realm/calls.h"
#include "support/home.h"
#include "units/info_location.h"

namespace isles::test {
namespace {

using engine::Rect;

// The name also serves as identity: firstClash tells a target from its obstacles by name alone, so
// names must differ within a chart.
struct Target {
  std::string name;
  Rect area;
};

/// Everything that can be tapped on the chart of a region, on this stage.
std::vector<Target> targetsOf(const realm::RegionLayout& layout, int region,
                              const shell::Constants& stage, const shell::App& app) {
  // The point is the picture's centre, hence the halves taken off. Only x depends on the stage; y
  // stays as the layout has it.
  const auto placed = [&](const char* name, engine::Point at) {
    const engine::PictureRef picture = app.picture(name);
    return Rect{realm::widenedX(stage, at.x, picture->width) - picture->width / 2,
                at.y - picture->height / 2, picture->width, picture->height};
  };
  std::vector<Target> targets{{"the ship", placed("pirateBoat1", layout.pirate)}};
  // Ports and prizes are indexed from 1 up to and including size(), while isles is indexed from 0,
  // hence the port.isle - 1.
  for (int slot = 1; slot <= layout.ports.size(); ++slot) {
    const auto& port = layout.ports[slot];
    const double x = layout.isles.at(port.isle - 1).x;
    const double width =
        app.picture("isle" + std::to_string(region) + "_" + std::to_string(port.isle))->width;
    Rect zone = port.zone;
    // The zone moves by as much as its island does: if isleX turns 300 into 340, the zone goes 40
    // to the right.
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
  // The panel and the right edge reach beyond the stage, so that an aim overhanging it still meets
  // them. At width 640 the collect button covers x from 542 to 618, and the week cards from 587 to
  // 640.
  std::vector<Target> obstacles{{"the side panel", {-100, 0, 100 + realm::kSidePanelWidth, 480}},
                                {"the right edge", {stageWidth, 0, 1000, 480}},
                                {"the collect button", {stageWidth - 98, 10, 76, 76}},
                                {"the week cards", {stageWidth - 53, 423, 53, 57}}};
  // Targets are obstacles to one another as well. The fixed ones stand first, so they are the
  // first to be reported.
  obstacles.insert(obstacles.end(), targets.begin(), targets.end());
  for (const Target& target : targets) {
    const engine::Point middle = target.area.centre();
    const Rect aim{middle.x - kSlip, middle.y - kSlip, 2 * kSlip, 2 * kSlip};
    for (const Target& obstacle : obstacles) {
      // Areas may overlap at their edges; what counts is whether another area reaches the 24 by 24
      // square around the target's middle. The name test leaves out the target itself, which its
      // own aim would meet.
      if (obstacle.name != target.name && obstacle.area.intersects(aim)) {
        return target.name + " lies under " + obstacle.name;
      }
    }
  }
  return {};
}

/// The web edition keeps every region that it has loaded.
void holdEveryRegion(Player& player) {
  // Each region is loaded to the end before the next is asked for, so no picture is still on its
  // way when the tests look it up.
  goHome(player);
  for (int region = 1; region <= shell::kRegions; ++region) {
    player.app().sceneAssets().loadRegion(region);
    player.runUntil([&] { return !player.app().sceneAssets().loadRegionMode(); });
  }
}

TEST(Layouts, EveryPortChestAndShipCanBeTappedAtEveryStageWidth) {
  Player player({.record = afterTutorial(), .web = true});
  holdEveryRegion(player);
  for (int region = 1; region <= shell::kRegions; ++region) {
    const auto layout = realm::RegionLayout::load(player.app().files(), region);
    for (int width = 640; width <= 1066; ++width) {
      const shell::Constants stage({width, 480});
      const std::string clash = firstClash(targetsOf(layout, region, stage, player.app()), width);
      EXPECT_EQ(clash, "") << "region " << region << " at width " << width;
      // One clash is enough for a region, as neighbouring widths would mostly repeat it.
      if (!clash.empty()) break;
    }
  }
}

Rect areaOf(const engine::PictureRef& picture, engine::Point centre) {
  return {centre.x - picture->width / 2, centre.y - picture->height / 2, picture->width,
          picture->height};
}

/// Where the island pictures of a region's chart are solid on one stage. Their glow is sea.
class Land {
 public:
  // Only references to the app and the atlas are kept, so both must outlive this object, and the
  // atlas must be that of the same region.
  Land(const shell::App& app, int region, const host::Pixels& atlas)
      : app_(app), region_(region), atlas_(atlas) {}

  /// Adds an island picture, as the chart places it.
  void add(const shell::Constants& stage, int isle, engine::Point at) {
    const engine::PictureRef picture =
        app_.picture("isle" + std::to_string(region_) + "_" + std::to_string(isle));
    const Rect area =
        areaOf(picture, {realm::isleX(stage, region_, isle, at.x, picture->width), at.y});
    // The corner is kept in stage units, so solid() can turn a stage point into one within the
    // picture.
    isles_.push_back({picture, {area.x, area.y}});
  }

  /// The part of the area that is land, sampled every other unit.
  double share(const Rect& area) const {
    // An area of 40 by 20 gives 20 by 10, or 200, samples. It must not be empty, or there would be
    // nothing to divide by.
    int land = 0;
    int all = 0;
    for (double y = area.y; y < area.bottom(); y += 2) {
      for (double x = area.x; x < area.right(); x += 2) {
        ++all;
        land += solid({x, y});
      }
    }
    return 1.0 * land / all;
  }

 private:
  bool solid(engine::Point point) const {
    for (const auto& [picture, corner] : isles_) {
      // From here on the point is measured from the corner of the picture's ink, and outside the
      // ink there is nothing to look up in the atlas.
      const double x = point.x - corner.x - picture->ink.x;
      const double y = point.y - corner.y - picture->ink.y;
      if (x < 0 || y < 0 || x >= picture->ink.width || y >= picture->ink.height) continue;
      // The picture's area is given in fractions of the atlas. With left at 0.25, an atlas 1024
      // wide and x at 10, the column is 256 + 10 = 266. Adding x as it is relies on one pixel to
      // the unit.
      const int column = static_cast<int>(picture->area.left * atlas_.size.width + x);
      const int row = static_cast<int>(picture->area.top * atlas_.size.height + y);
      // Only nearly opaque pixels are land, which is what leaves the glow out. Where this island
      // is clear, another may still be solid, so the loop goes on.
      if (atlas_.at(column, row).a > 250) return true;
    }
    return false;
  }

  const shell::App& app_;
  int region_;
  const host::Pixels& atlas_;
  std::vector<std::pair<engine::PictureRef, engine::Point>> isles_;
};

TEST(Layouts, PortsStandOnTheirShoresAndChestsAndTheShipOnWater) {
  Player player({.record = afterTutorial(), .web = true});
  holdEveryRegion(player);
  const shell::App& app = player.app();
  const engine::PictureRef chest = app.picture("prize0001");
  const engine::PictureRef ship = app.picture("pirateBoat1");
  for (int region = 1; region <= shell::kRegions; ++region) {
    SCOPED_TRACE("region " + std::to_string(region));
    const auto layout = realm::RegionLayout::load(app.files(), region);
    // The region's pictures always come from the smaller tier, one pixel to the unit.
    const host::Pixels atlas =
        host::readPng(app.files(), "head/sd/atlas_region" + std::to_string(region) + ".png");
    // A port moves with its island, so that one stage tells for all.
    for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
      const realm::RegionLayout::Port& port = layout.ports[slot];
      Land isle(app, region, atlas);
      isle.add(shell::Constants({640, 480}), port.isle, layout.isles.at(port.isle - 1));
      const int nation = units::infoLocation(shell::locationOf(region, slot)).nation;
      const double land =
          isle.share(areaOf(app.picture("port" + std::to_string(nation) + "_0001"), port.at));
      // A port must touch both: a share near 1 would put it inland, and one below a half mostly in
      // the sea.
      EXPECT_TRUE(land > 0.5 && land < 0.95) << "port " << slot << " is " << land << " on land";
    }
    for (int width = 640; width <= 1066; width += 2) {
      const shell::Constants stage({width, 480});
      // Islands shift with the width, so their places are gathered anew for each stage.
      Land land(app, region, atlas);
      for (int isle = 1; isle <= std::ssize(layout.isles); ++isle) {
        land.add(stage, isle, layout.isles[isle - 1]);
      }
      const auto widened = [&](const engine::PictureRef& picture, engine::Point at) {
        return areaOf(picture, {realm::widenedX(stage, at.x, picture->width), at.y});
      };
      std::vector<std::pair<std::string, double>> afloat{
          {"the ship", land.share(widened(ship, layout.pirate))}};
      for (int slot = 1; slot <= shell::kPrizeSlots; ++slot) {
        afloat.emplace_back("chest " + std::to_string(slot),
                            land.share(widened(chest, layout.prizes[slot])));
      }
      // A twentieth may touch land: of 200 samples, 10 pass and 11 do not.
      const auto aground =
          std::ranges::find_if(afloat, [](const auto& it) { return it.second > 0.05; });
      if (aground != afloat.end()) {
        ADD_FAILURE() << aground->first << " lies on land at width " << width;
        break;
      }
    }
  }
}

TEST(Layouts, EveryPortChestAndShipAnswersItsTap) {
  for (const engine::Size screen : {k4by3, k16by9, k20by9}) {
    auto record = afterTutorial();
    // The tax is made ready so that the collect button can be hit by mistake; the check of the tax
    // after the taps would then fail.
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
      // The image is looked up anew for each tap, since a chest that has paid is gone and the next
      // lookup must find another.
      for (int taps = 0; taps < shell::kPrizeSlots; ++taps) player.tap(*player.image("prize0001"));
      // No chest is left, and none of those taps chose a port instead.
      EXPECT_FALSE(player.image("prize0001") || house(player).choseId());
      for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
        tapPort(player, slot);
        EXPECT_EQ(house(player).choseId(), shell::locationOf(region, slot));
      }
      player.tap(*player.image("pirateBoat1"));
      EXPECT_EQ(house(player).choseId(), realm::kPirateShip);
      EXPECT_TRUE(player.record().region[region].tax);
      // The first call drops the choice and the second leaves the region, so that the next round
      // starts from the world map.
      player.tap(realm::calls::kBackR);
      player.tap(crew::calls::kBack);
    }
  }
}

TEST(Layouts, ABrokenFileIsAnAssetError) {
  MemoryFiles files;
  // In turn: no text, JSON of the wrong kind, and the right keys with nothing in them.
  for (const char* text : {"", "[]", R"({"isles": [], "ports": []})"}) {
    files.files["layouts/region1.json"] = text;
    EXPECT_THROW(realm::RegionLayout::load(files, 1), engine::AssetError) << text;
  }
  // The text up to the escape character takes 10 bytes, so the fault is at byte 11. The exact
  // match also shows that the control sequence and the stray byte are not echoed in the message.
  files.files["layouts/region1.json"] = "{\"isles\": \x1b[2J\xff";
  EXPECT_THAT([&] { realm::RegionLayout::load(files, 1); },
              testing::ThrowsMessage<engine::AssetError>(
                  testing::StrEq("layouts/region1.json: it is no JSON from byte 11")));
}

}  // namespace

}  // namespace isles::test
