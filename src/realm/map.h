#pragma once

#include <optional>
#include <vector>

#include "realm/region.h"
#include "realm/tax_bags.h"

namespace isles::realm {

/// The world map: a piece for each open region, and above them the view of the one that is chosen.
class Map : public shell::DataF {
 public:
  Map(shell::App& app, Home& home);

  /// Opens the region's view, as soon as its pictures are loaded.
  void addRegion(int region);
  /// From addRegion until the view opens, which may be a frame later even with nothing to load.
  bool awaitsRegion() const { return awaitedRegion_.has_value(); }
  void removeRegion();
  /// The open view, or null.
  Region* region() const { return region_; }
  void removeTaxBag(int region) { bags_.removeTaxBag(region); }

 private:
  struct Piece {
    int region;
    engine::Image* image;
  };

  void addDesk();
  engine::Image& addPiece(int slot);
  void addMark(const shell::RegionRecord& region, engine::Point centre);
  void startReveal(int region);
  void reveal();
  void addRegionAfterLoading(int region);
  void game_f();
  void touch_end_f(engine::Point point);

  Home& home_;
  engine::Container& zoneBg_;
  TaxBags& bags_;
  std::vector<Piece> arrRegions_;
  Region* region_ = nullptr;
  std::optional<int> awaitedRegion_;
  engine::Image* revealed_ = nullptr;  ///< A new region's piece, until it has settled.
  int revealTime_ = 0;
  engine::FrameHandler onFrame_;
  shell::TapHandler onTap_;
};

}  // namespace isles::realm
