// Who gets a tap on the home screen, once the sub-screen under the finger has had it.

#include "realm/house.h"

namespace isles::realm {

void House::touch_end_f(engine::Point point) {
  // Not even the tutorial: its next step may lie in that view.
  if (map_ && map_->awaitsRegion()) return;
  if (tutorial_->inCharge()) return tutorial_->tap(point);
  if (riots_->riotEx()) return riots_->tap(point);
  if (busy()) return;
  if (week_->dayInfo()) return closeCards();
  if (opensCards(point)) {
    week_->openCards();
    closeInfo();
  } else if (choseId()) {
    tapInfoPanel(point);
  } else {
    tapSidePanel(point);
  }
}

bool House::opensCards(engine::Point point) const {
  // On a narrow stage the last island's button reaches into the cards' corner.
  if (manage_ && manage_->upgradeButtonAt(point)) return false;
  return ex_scene == SubScreen::map && week_->opensCards(point);
}

void House::closeCards() {
  if (region()) week_->bar.goDown();
  week_->closeCards();
  if (week_->newWeek()) showInterstitial();
}

void House::tapInfoPanel(engine::Point point) {
  if (info_->battle.contains(point)) {
    startVoyage();
  } else if (info_->close.contains(point)) {
    closeInfo();
  }
}

void House::tapSidePanel(engine::Point point) {
  const auto tapped = [point](const shell::Any_button& button) {
    return button.visible && button.contains(point);
  };
  if (tapped(side_->upgV) || tapped(side_->upgB)) {
    _app.sounds().play("click");
    open(tapped(side_->upgV) ? SubScreen::upgV : SubScreen::upgB);
  } else if (tapped(side_->back)) {
    goBack();
  } else if (tapped(side_->management)) {
    manageMode() ? removeManage() : addManage();
  }
}

void House::goBack() {
  if (ex_scene != SubScreen::map) {
    open(SubScreen::map);
  } else if (manageMode()) {
    removeManage();
  } else if (region()) {
    side_->showButtons(SidePanel::Beside::worldMap);
    map_->removeRegion();
  } else if (!taxesInTheAir()) {
    _app.sceneAssets().unload(shell::AssetSet::home);
    _app.free();
    _app.open_assets(shell::AssetSet::mainmenu, shell::SceneId::menu);
  }
}

}  // namespace isles::realm
