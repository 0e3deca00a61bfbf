#pragma once

#include "crew/boat_upgrades.h"
#include "crew/viking_upgrades.h"
#include "shell/data_f.h"

namespace isles::crew {

/// A picture with a number under it, and a frame while it is chosen. All of it takes taps.
class LevelIcon : public shell::DataF {
 protected:
  LevelIcon(shell::App& app, const std::string& picture, engine::Point at);

  engine::Image& choseGold;
  engine::Image& icon;
  engine::TextField& lev_tx;
};

/// One upgrade of one type of viking.
class UpgIcon : public LevelIcon {
 public:
  UpgIcon(shell::App& app, VikingItem item, int vikingType, engine::Point at);

  void toChose(bool chosen) { choseGold.visible = chosen; }
  void updateLevel();

  const VikingItem type;
  const int id;  ///< The type of viking.
};

/// One upgrade or rune charge of the boat.
class UpgIconBoat : public LevelIcon {
 public:
  UpgIconBoat(shell::App& app, BoatItem item, engine::Point at);

  void toChose(bool chosen);
  void updateLevel();

  const BoatItem type;
};

}  // namespace isles::crew
