/*
 * Describes a voyage before the player commits to it. show() turns its target into a Prospect, by
 * one route for the pirate ship and another for an island, then copies that into the pictures and
 * text fields made by the constructor. The target and the visibility are set together in show()
 * and cleared together in hide(), so a remembered target goes with a visible panel.
 */
#include "realm/info_panel.h"

#include <algorithm>
#include <string>

#include "realm/calls.h"
#include "realm/home.h"
#include "shell/app.h"
#include "units/info_location.h"

namespace isles::realm {
namespace {

struct Prospect {
  std::string_view name;
  std::string portrait;
  int level = 1;
  int battles = 1;
  int chests = 0;
  int food = 0;
};

// Pirate level 1 gives enemy level 5, and level 4 gives 5 + 3 * 3 = 14. Battles, chests and food
// keep their defaults of 1, 0 and 0.
Prospect pirateProspect(int pirateLevel) {
  return {.name = "pirate boat",
          .portrait = pirateLevel >= shell::undeadPirates ? "panel_race8_mc" : "panel_race7_mc",
          .level = 5 + 3 * (pirateLevel - 1)};
}

Prospect isleProspect(const shell::Record& record, int location) {
  const units::InfoLocation& info = units::infoLocation(location);
  // Sailing to an island in riot costs no food.
  const int food = record.isle(location).riot ? 0 : units::got_price(location, record);
  // A boss island stays at the default of one battle and no chests, whatever its points say.
  if (const int boss = shell::locBosses(location)) {
    return {.name = info.name,
            .portrait = "panel_boss" + std::to_string(boss) + "_mc",
            .level = info.enemy_level,
            .food = food};
  }
  // Points without an enemy count as chests: 5 points with 3 enemy points show 3 battles and 2
  // chests.
  return {.name = info.name,
          .portrait = "panel_race" + std::to_string(info.nation) + "_mc",
          .level = info.enemy_level,
          .battles = info.enemy_points,
          .chests = info.points - info.enemy_points,
          .food = food};
}

/// The ribbon is pulled out from the edge of the stage as far as the name needs.
double ribbonX(std::string_view name) {
  // Up to seven characters leave the ribbon at 23, and ten give 23 + 9 * 3 = 50. The cast comes
  // before the subtraction because an unsigned size would wrap round for a short name.
  return 23 + 9 * std::max(0.0, static_cast<double>(name.size()) - 7);
}

}  // namespace

InfoPanel::InfoPanel(shell::App& app)
    : DataGeneral(app),
      battle(_make_button("panel_swim", *this, {48, 312}, calls::kBattle)),
      close(_make_button("panel_close", *this, {48, 426}, calls::kBackR)) {
  _sp(*this, "food_swim_mc", {45, 354});
  _sp(*this, "lv_island_mc", {48, 210});
  iconEnemy_ = &_sp(*this, "panel_race1_mc", {104, 235});
  ribbon_ = &_sp(*this, "ribbon_island_mc", {0, 140});
  lev_tx = &addText({48, 176}, 36, 23);
  battles_tx = &addText({48, 220}, 34, 23);
  chests_tx = &addText({48, 248}, 34, 23);
  name_tx = &addText({10, 139}, 204, 26);
  food_tx = &addText({59, 356}, 42, 21);
  ribbon_->touchable = name_tx->touchable = false;
  hide();
}

engine::TextField& InfoPanel::addText(engine::Point left, double width, double size) {
  // Callers give the left edge, while the field is placed by its middle: left 48 with width 36
  // becomes x 66.
  return _tx(*this, {.width = width, .height = 32, .size = size, .align = engine::Align::left}, {},
             {left.x + width / 2, left.y});
}

void InfoPanel::show(int target) {
  const shell::Record& record = _app.record();
  const Prospect prospect =
      target == kPirateShip ? pirateProspect(record.pirateLevel) : isleProspect(record, target);
  iconEnemy_->setPicture(_app.picture(prospect.portrait));
  ribbon_->x = ribbonX(prospect.name);
  name_tx->setText(prospect.name);
  lev_tx->setText(std::to_string(prospect.level));
  battles_tx->setText(std::to_string(prospect.battles));
  chests_tx->setText(std::to_string(prospect.chests));
  food_tx->setText(std::to_string(prospect.food));
  choseId_ = target;
  visible = true;
}

void InfoPanel::hide() {
  choseId_.reset();
  visible = false;
}

}  // namespace isles::realm
