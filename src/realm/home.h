#pragma once

#include <optional>

#include "crew/sub_screen_owner.h"
#include "engine/geometry.h"

namespace isles::realm {

/// Stands for the pirate ship where an island's id would.
constexpr int kPirateShip = 999;
constexpr double kSidePanelWidth = crew::kSidePanelWidth;

/// What the world map, a region view and island management may ask of the home screen.
class Home : public crew::SubScreenOwner {
 public:
  /// New week cards or an upgrade screen are on their way, and taps are to be ignored.
  virtual bool busy() const = 0;
  /// Island management is open.
  virtual bool manageMode() const = 0;

  virtual void choseRegion(int region) = 0;
  /// Collects a region's tax, due or not, and sends it flying to the counters.
  virtual void addTax(int region, engine::Point from) = 0;
  /// An island's level has changed.
  virtual void updatePorts() = 0;

  /// Chooses an island, or kPirateShip, and shows what waits there.
  virtual void loadInfo(int target) = 0;
  virtual void closeInfo() = 0;
  virtual std::optional<int> choseId() const = 0;
  /// Leaves for the departure screen with what is chosen, unless taxes are still in the air.
  virtual void startVoyage() = 0;

 protected:
  ~Home() = default;
};

}  // namespace isles::realm
