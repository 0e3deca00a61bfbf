/*
 * Builds the icons of both upgrade screens and keeps their numbers in line with the player's
 * record. The shared base lays out the frame, the picture and the number, and the two kinds of
 * icon differ in where they read the level. An icon doesn't watch the record, so updateLevel() has
 * to be called after a purchase.
 */
#include "crew/upg_icon.h"

#include "shell/app.h"

namespace isles::crew {
namespace {

std::string pictureOf(VikingItem item, int vikingType) {
  const std::string kind = "upgIcon" + std::to_string(static_cast<int>(item));
  // Items up to health share one picture among all types. Later ones add the type, so type 3 gets
  // a name ending in "_3".
  return item <= VikingItem::health ? kind : kind + '_' + std::to_string(vikingType);
}

}  // namespace

LevelIcon::LevelIcon(shell::App& app, const std::string& picture, engine::Point at)
    : DataF(app),
      choseGold(_sp(*this, "upgIconFrame")),
      icon(_sp(*this, picture)),
      lev_tx(add<engine::TextField>(app.font2(), engine::TextStyle{28, 22, 17})) {
  moveTo(at);
  lev_tx.y = 26;
  choseGold.visible = false;
}

UpgIcon::UpgIcon(shell::App& app, VikingItem item, int vikingType, engine::Point at)
    : LevelIcon(app, pictureOf(item, vikingType), at), type(item), id(vikingType) {
  updateLevel();
}

void UpgIcon::updateLevel() {
  // The gold rune is owned or not, with no level to show, so its number stays blank.
  if (type == VikingItem::goldRune) return;
  lev_tx.setText(std::to_string(_app.record().hero[id].icon_level[static_cast<int>(type)]));
}

UpgIconBoat::UpgIconBoat(shell::App& app, BoatItem item, engine::Point at)
    : LevelIcon(app, "upgIconBoat" + std::to_string(static_cast<int>(item)), at), type(item) {
  updateLevel();
}

void UpgIconBoat::toChose(bool chosen) {
  // A purchase that reaches the maximum loses the frame, as the shop calls this again after
  // buying.
  choseGold.visible = chosen && !atMaximum(_app.record(), type);
}

void UpgIconBoat::updateLevel() {
  lev_tx.setText(std::to_string(levelOf(_app.record(), type)));
  if (atMaximum(_app.record(), type)) icon.setPicture(_app.picture("upgIconBoatMax4"));
}

}  // namespace isles::crew
