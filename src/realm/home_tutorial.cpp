/*
 * Leads the player through the home screen, one hint at a time. The record's tuto3 holds the place
 * in the chain, and initTuto() runs the step found there after writing the next one. A step on a
 * side or battle button leaves it in awaited_ for tap(); the map, port and collect steps only show
 * a hint. show() is common to all of them and turns inCharge_ on, which only finish() turns off.
 */
#include "realm/home_tutorial.h"

#include <utility>

#include "realm/house.h"
#include "realm/map_slots.h"
#include "shell/app.h"
#include "shell/tuto_step.h"

namespace isles::realm {

namespace tuto = shell::tuto;
using shell::Hint;

HomeTutorial::HomeTutorial(shell::App& app, House& house) : DataF(app), house_(house) {}

void HomeTutorial::initTuto() {
  const SidePanel& side = house_.sidePanel();
  int& step = _app.record().tuto3;
  // Each step stores its successor before it shows anything, so a further call moves on. At
  // kFirstPort the hint points at port 1 and kFirstCapture is stored; once an island is chosen,
  // House::loadInfo() calls initTuto() again and the battle button is next.
  switch (step) {
    case tuto::kViewMap: step = tuto::kOpenRegion; return pointAtMap();
    case tuto::kFirstPort: step = tuto::kFirstCapture; return pointAtPort(Hint::tapPort, 1);
    case tuto::kFirstCapture: step = tuto::kFirstVoyage; return pointAtBattle();
    case tuto::kCollectTaxes:
      step = tuto::kOpenBoatUpgrades;
      // Set by hand, whether or not the interval has run out, so that the step finds a tax to
      // collect.
      _app.record().region[1].tax = true;
      return pointAtCollect();
    case tuto::kOpenBoatUpgrades:
      step = tuto::kChooseCrewSize;
      return pointAtSide(Hint::openBoatUpgrades, side.upgB,
                         [this] { house_.open(SubScreen::upgB); });
    case tuto::kLeaveBoatUpgrades:
      step = tuto::kBackInRegion;
      return pointAtSide(Hint::goBack, side.back, [this] { house_.open(SubScreen::map); });
    case tuto::kSecondPort:
      step = tuto::kSecondCapture;
      return pointAtPort(Hint::captureAnother, 2);
    case tuto::kSecondCapture: step = tuto::kOpenVikingUpgrades; return pointAtBattle();
    case tuto::kOpenVikingUpgrades:
      step = tuto::kChooseViking;
      return pointAtSide(Hint::openVikingUpgrades, side.upgV,
                         [this] { house_.open(SubScreen::upgV); });
    case tuto::kLeaveVikingUpgrades:
      step = tuto::kSecondVoyage;
      return pointAtSide(Hint::goBack, side.back, [this] { sailToSecondIsland(); });
    case tuto::kOpenManagement:
      step = tuto::kChangeResource;
      prepareManagement();
      return pointAtSide(Hint::manageIslands, side.management, [this] { house_.addManage(); });
    case tuto::kLeaveManagement:
      // The chain is marked as over and to_save_data() called before the last tap; inCharge_ holds
      // until that tap comes.
      step = tuto::kOver;
      _app.record().tutoAllEnded = 2;
      _app.to_save_data();
      return pointAtSide(Hint::goBack, side.back, [this] { finish(); });
    default: return;
  }
}

void HomeTutorial::regionChosen() {
  if (_app.record().tuto3 != tuto::kOpenRegion) return;
  _app.record().tuto3 = tuto::kFirstPort;
  engine::discard(hint_);
}

void HomeTutorial::tap(engine::Point point) {
  if (!awaited_ || !awaited_->contains(point)) return;
  // The battle button may refuse, while taxes are in the air; the step then goes on waiting.
  if (awaited_ == &house_.infoPanel().battle) return house_.startVoyage();
  awaited_ = nullptr;
  engine::discard(hint_);
  // then_ is emptied before its function runs, so a step that fills it anew during the call is
  // kept.
  std::exchange(then_, {})();
}

void HomeTutorial::pointAtMap() {
  const engine::Point piece = mapSlotOf(1).on(_app.constants());
  show(Hint::viewMap, piece, {piece.x - 150, piece.y - 115, 300, 50});
}

void HomeTutorial::pointAtPort(Hint hint, int slot) {
  // Needs an open region, because region() is null on the bare world map.
  const engine::Point port = house_.region()->chart.ports()[slot]->zone.centre();
  // The hand comes from below for the first port and from the left for the second, and stops
  // short of the mark so as not to hide it.
  if (slot == 1) {
    show(hint, {port.x + 6, port.y + 12}, {port.x - 345, port.y + 10, 300, 50});
  } else {
    show(hint, {port.x - 14, port.y}, {port.x - 330, port.y + 50, 300, 50});
  }
}

void HomeTutorial::pointAtCollect() {
  const engine::Point button = house_.region()->collect.zone().centre();
  show(Hint::collectTaxes, button, {button.x - 420, 110, 340, 130});
}

void HomeTutorial::pointAtBattle() {
  // No follow-up is stored: tap() knows this button by its address and calls startVoyage() itself.
  awaited_ = &house_.infoPanel().battle;
  show(Hint::tapCapture, awaited_->zone().centre(), {160, 300, 300, 50});
}

void HomeTutorial::pointAtSide(Hint hint, const shell::Any_button& button,
                               std::function<void()> then) {
  // Only the address is kept, so the button has to outlive the wait.
  awaited_ = &button;
  then_ = std::move(then);
  const engine::Point at = button.zone().centre();
  const bool back = hint == Hint::goBack;  // That hand lies level, and reaches further right.
  show(hint, {at.x + 10, at.y + 6}, {back ? 190.0 : 150.0, at.y - 25, back ? 150.0 : 320.0, 50});
}

void HomeTutorial::show(Hint hint, engine::Point target, const engine::Rect& textBox) {
  inCharge_ = true;
  engine::discard(hint_);
  hint_ = &add<shell::Tutorial>(
      _app, hint,
      shell::HintLayout{
          .text = textBox.centre(), .textWidth = textBox.width, .textHeight = textBox.height});
  hint_->pointAt(target);
}

/// Leaves enough for an island's first upgrade, and a timer that has some way to run.
void HomeTutorial::prepareManagement() {
  shell::Record& record = _app.record();
  topUp(record, Resource::food, 120);
  topUp(record, Resource::stuff, 100);
  // topUp() changes only the record, so the counters have to be refreshed here.
  house_.update_res();
  record.region[1].time = _app.getTime();
}

void HomeTutorial::sailToSecondIsland() {
  _app.handover.pirateBattle = false;
  _app.handover.locationRegion = 1;
  _app.handover.location = 2;
  _app.open(shell::SceneId::boat);
}

void HomeTutorial::finish() {
  inCharge_ = false;
  house_.removeManage();
  house_.region()->loadT();
}

}  // namespace isles::realm
