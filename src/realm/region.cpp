/*
 * Runs the view of one region: its ports, pirates, chests and tax button. Taps go through
 * accepts_, which the tutorial narrows to one port or the button and loadT() opens again. A free
 * tap picks a target and has the home screen show its details, and a second tap on that target
 * sets sail. Each frame game_f() moves the waves, brings the tax button into line with the record
 * and clears away finished award texts.
 */
#include "realm/region.h"

#include <algorithm>

#include "realm/calls.h"
#include "realm/economy.h"
#include "shell/app.h"
#include "shell/tuto_step.h"

namespace isles::realm {

namespace tuto = shell::tuto;

Region::Region(shell::App& app, Home& home, int region)
    : DataGeneral(app),
      type(region),
      chart(add<SeaChart>(app, region)),
      collect(_make_button("collect_manag1", *this, shell::xy(app.constants().GameW - 60, 48),
                           calls::kCollectRegion)),
      home_(home),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  app.handover.locationRegion = region;
  collect.visible = app.record().region[type].tax;
  onFrame_.attach();
  onTap_.attach();
}

// Where a step moves on, the record and accepts_ are both set before home_.initTuto() is called,
// so the home screen meets the new state.
void Region::initTuto() {
  shell::Record& record = _app.record();
  switch (record.tuto3) {
    case tuto::kFirstPort:
      accepts_ = Accepts::firstPort;
      home_.initTuto();
      break;
    case tuto::kFirstVoyage:
      // Enough for the purchase that comes next, however the battle went.
      topUp(record, Resource::gold, 100);
      topUp(record, Resource::stuff, 50);
      home_.update_res();
      record.tuto3 = tuto::kCollectTaxes;
      accepts_ = Accepts::collectButton;
      home_.initTuto();
      break;
    case tuto::kBackInRegion:
      record.tuto3 = tuto::kSecondPort;
      accepts_ = Accepts::secondPort;
      home_.initTuto();
      break;
    case tuto::kOpenVikingUpgrades:
    case tuto::kChooseViking:
    case tuto::kOpenManagement:
    // These steps are not played in this view, so its taps do nothing for now.
    case tuto::kChangeResource: accepts_ = Accepts::nothing; break;
    default: break;
  }
}

void Region::skipChose() {
  for (Port* port : chart.ports()) port->toChose(false);
}

void Region::updatePorts() {
  for (Port* port : chart.ports()) port->updatePortSkin();
}

void Region::game_f() {
  chart.moveWaves();
  collect.visible = _app.record().region[type].tax;
  // The reference lets discard() null the entry itself. The nulls are erased after the loop, so
  // the vector does not change while it is being walked.
  for (shell::AwardText*& award : arrAwards_) {
    if (award->action()) engine::discard(award);
  }
  std::erase(arrAwards_, nullptr);
}

void Region::touch_end_f(engine::Point point) {
  switch (accepts_) {
    case Accepts::everything: tapFreely(point); break;
    case Accepts::firstPort: tutoTapPort(1, point); break;
    case Accepts::secondPort: tutoTapPort(2, point); break;
    case Accepts::collectButton:
      // Only a tap that really collects moves the tutorial on.
      if (!tapCollect(point, "collectChest")) break;
      accepts_ = Accepts::nothing;
      home_.initTuto();
      break;
    case Accepts::nothing: break;
  }
}

void Region::tapFreely(engine::Point point) {
  // All marks close first, so at most the port tapped now is left open. This happens even when the
  // home screen is busy.
  skipChose();
  if (home_.busy()) return;

  std::optional<int> target;
  if (Port* port = chart.portAt(point); port && !port->captured()) {
    port->toChose(true);
    target = port->location;
    if (!home_.choseId()) _app.sounds().play("selectSkill");
  } else if (chart.piratesAt(point)) {
    target = kPirateShip;
  }

  // The test of target itself matters: with no target and no choice, two empty optionals would
  // compare equal and a tap on open sea would set sail.
  if (target && target == home_.choseId()) {
    home_.startVoyage();
    return;
  }
  if (target) {
    home_.loadInfo(*target);
  } else if (home_.choseId() && point.x > kSidePanelWidth) {
    home_.closeInfo();
  }
  if (const auto chest = chart.chestAt(point)) openChest(*chest);
  tapCollect(point, "collectIncome");
}

void Region::tutoTapPort(int slot, engine::Point point) {
  Port& port = *chart.ports()[slot];
  if (!port.zone.contains(point)) return;
  // Shut before the panel opens, so a further tap on the port is ignored.
  accepts_ = Accepts::nothing;
  port.toChose(true);
  home_.loadInfo(port.location);
}

bool Region::tapCollect(engine::Point point, std::string_view sound) {
  // The button lags a frame behind the record, and another finger may have been quicker.
  if (!collect.visible || !_app.record().region[type].tax || !collect.contains(point)) return false;
  _app.sounds().play(sound);
  home_.addTax(type, collect.skin1.position());
  return true;
}

void Region::openChest(const SeaChart::Chest& chest) {
  _app.sounds().play("collectChest");
  const Find find = openSeaChest(_app.record(), type, chest.slot, _app.random());
  // The number keeps clear of the side panel and of the edge of the stage.
  const double textX =
      chest.at.x < 190 ? 220 : std::min(chest.at.x, _app.constants().GameW - 120.0);
  arrAwards_.push_back(
      &add<shell::AwardText>(_app, find.amount, shell::xy(textX - 15, chest.at.y + 50), find.kind));
  home_.update_res();
  chart.removeChest(chest.slot);
}

}  // namespace isles::realm
