#pragma once

#include <optional>
#include <vector>

#include "realm/port.h"
#include "realm/wave.h"

namespace isles::realm {

/// The picture of one region, spread over the stage: its sea, islands, ports, chests and pirates.
class SeaChart : public shell::DataF {
 public:
  struct Chest {
    int slot;
    engine::Point at;
  };

  SeaChart(shell::App& app, int region);

  void moveWaves();

  const OneBased<Port*, shell::kIslesPerRegion>& ports() const { return arrPort_; }
  /// Null if there is none.
  Port* portAt(engine::Point point) const;
  bool piratesAt(engine::Point point) const;
  /// The first chest within reach of a tap. The reach is generous.
  std::optional<Chest> chestAt(engine::Point point) const;
  void removeChest(int slot) { engine::discard(arrPrize_[slot]); }

 private:
  engine::Image& place(engine::Image& image, engine::Point inLayout) const;
  void addIslesAndPorts(int region, const RegionLayout& layout);

  std::vector<Wave*> arrWaves_;
  OneBased<Port*, shell::kIslesPerRegion> arrPort_;
  OneBased<engine::Image*, shell::kPrizeSlots> arrPrize_;
  engine::Image* pirate_ = nullptr;
};

}  // namespace isles::realm
