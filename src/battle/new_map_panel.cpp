/*
 * Showing the new map piece takes two steps: opening asks for the asset and attaches a frame
 * handler, and that handler builds the panel on the first frame on which the loader reports that
 * it is done.
 */
#include "battle/new_map_panel.h"

#include "battle/calls.h"

namespace isles::battle {

NewMapPanel::NewMapPanel(DataGame& game)
    : game_(game), waiting_(game._app.frames(), game, [this] { waitMap_f(); }) {}

void NewMapPanel::open() {
  game_._app.sceneAssets().addPieceOfMap();
  waiting_.attach();
}

void NewMapPanel::waitMap_f() {
  App& app = game_._app;
  if (!app.sceneAssets().singlyAssetsLoad()) return;
  // Detached before building, so one opening builds one panel.
  waiting_.detach();
  game_.sounds().play("newMap");
  const int piece = shell::kPieceOfRegion[app.record().addNextPieceOfMap];
  panel_ = &game_.zone_panel.add();
  game_._sp(*panel_, "lightNewMap_mc", app.centre());
  game_._sp(*panel_, "world_map" + std::to_string(piece) + "_mc", app.centre());
  game_._tx(*panel_, {360, 90, 25, kPanelGold}, "Found a new map", {app.centre().x, 60});
  game_._make_button("next", game_.zone_panel, {app.centre().x, 415}, calls::kFromAdd);
}

void NewMapPanel::close() {
  engine::discard(panel_);
  game_.re_special_bt(calls::kFromAdd);
}

}  // namespace isles::battle
