/*
 * Runs the overlay in which one region's islands change their yield and gain levels. The
 * constructor builds the header and the island panels, works out the income and attaches the tap
 * handler before it starts the tutorial. From then on touch_end_f() passes each tap to the
 * controls that accepts_ allows. Toggles and upgrades change the shared record first, then refresh
 * the income line, and upgrades also refresh the home screen. In the tutorial, initTuto() and
 * showHint() move accepts_ from one control to the next.
 */
#include "realm/management.h"

#include <algorithm>
#include <array>

#include "realm/calls.h"
#include "realm/geography.h"
#include "realm/side_panel.h"
#include "shell/app.h"
#include "shell/tuto_step.h"

namespace isles::realm {
namespace {

namespace tuto = shell::tuto;
using shell::Hint;
using shell::xy;

constexpr int kColumns = 5;
constexpr std::array<double, 2> kRows{194, 382};

// Slots count from 1 and fill the rows from the left. With kF at 0 the step is 101.25, so slot 1
// hangs at x 175.25 on the upper rope, and slot 6 at the same x on the lower one. A slot above 10
// makes at() throw.
engine::Point anchorOf(int slot, const shell::Constants& stage) {
  const double step = 405 * (1 + stage.kF) / 4;
  const int column = (slot - 1) % kColumns + 1;
  return {74 + column * step, kRows.at((slot - 1) / kColumns)};
}

}  // namespace

Management::Management(shell::App& app, Home& home, int region)
    : DataF(app),
      home_(home),
      region_(region),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  _sp(*this, "dark_mc", app.centre()).alpha = 0.7;
  addHeader();
  addPanels();
  // This needs addPanels() to have run: a region without a captured island leaves the timer
  // unstarted.
  if (!arrUpg_.empty()) collector_->startTimer();
  setIncome();
  onTap_.attach();
  initTuto();
}

void Management::addHeader() {
  const double right = _app.constants().GameW;
  const double middle = (kSidePanelWidth + right) / 2 - 6;
  switchAll_ = &add<SortSwitch>(_app, xy(middle, 74),
                                SortSwitch::Calls{.gold = calls::kTypeChangeIcon1,
                                                  .stuff = calls::kTypeChangeIcon3,
                                                  .food = calls::kTypeChangeIcon2},
                                _app.record().region[region_].taxType);
  _sp(*this, "panel1_manag_mc", {168, 50});
  for (const Resource kind : kTaxKinds) {
    income_tx[kind] =
        &_tx(*this, {.width = 72, .height = 30, .size = 23}, {}, {168, counterRow(kind)});
  }
  collector_ = &add<TaxCollector>(_app, home_, region_, xy(right - 60, 56));
  _sp(*this, "name_manag_mc", {middle, 32});
  _tx(*this, {.width = 215, .height = 36, .size = 26}, gotName(region_), {middle, 32});
}

void Management::addPanels() {
  for (const double row : kRows) {
    engine::Image& rope = _sp(*this, "rope_mc");
    // The rope is moved only once it exists, because its place depends on its own width: the left
    // end comes to lie 12 inside the side panel's edge.
    rope.moveTo({kSidePanelWidth - 12 + rope.width() / 2, row - 74});
  }
  for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
    const int location = shell::locationOf(region_, slot);
    // Islands not yet captured leave a gap, since the anchor follows the slot and not the count of
    // panels.
    if (!_app.record().isle(location).captured) continue;
    const engine::Point anchor = anchorOf(slot, _app.constants());
    _sp(*this, "banner_manag_mc", anchor);
    arrUpg_.push_back(&add<UpgIsleIcon>(_app, location, anchor));
  }
}

void Management::setIncome() {
  const Income income = incomeOf(_app.record(), region_);
  for (const Resource kind : kTaxKinds) {
    income_tx[kind]->setText("+" + std::to_string(income[kind]));
  }
}

bool Management::upgradeButtonAt(engine::Point point) const {
  return std::ranges::any_of(
      arrUpg_, [&](const UpgIsleIcon* panel) { return panel->upgrade.contains(point); });
}

void Management::touch_end_f(engine::Point point) {
  switch (accepts_) {
    case Accepts::everything: tapFreely(point); break;
    case Accepts::firstToggle:
      tapToggle(*arrUpg_.front(), point);
      // A toggle to some other kind keeps the player at this step. Only when the first island
      // yields food does the tutorial go on.
      if (_app.record().isle(arrUpg_.front()->location).sort == Resource::food) initTuto();
      break;
    case Accepts::firstUpgrade:
      // A tap that misses the button or is refused by toUpdate() leaves the step as it is.
      if (tapUpgrade(*arrUpg_.front(), point)) initTuto();
      break;
    case Accepts::anyTap: initTuto(); break;
    case Accepts::nothing: break;
  }
}

void Management::tapFreely(engine::Point point) {
  if (switchAll_->zone().contains(point)) switchAll();
  collector_->tap(point);
  for (UpgIsleIcon* panel : arrUpg_) {
    // The first panel to take the tap ends the search, so one tap changes at most one island here.
    if (tapToggle(*panel, point) || tapUpgrade(*panel, point)) return;
  }
}

void Management::switchAll() {
  _app.sounds().play("switchResource");
  Resource& taxType = _app.record().region[region_].taxType;
  // The next kind follows from the region's stored one, not from the islands' own, so islands that
  // were set apart by hand all come back to the same kind.
  taxType = nextKind(taxType);
  for (UpgIsleIcon* panel : arrUpg_) panel->setType(taxType);
  switchAll_->show(taxType);
  setIncome();
}

bool Management::tapToggle(UpgIsleIcon& panel, engine::Point point) {
  if (!panel.toggle.zone().contains(point)) return false;
  _app.sounds().play("switchResource");
  panel.nextSort();
  setIncome();
  return true;
}

bool Management::tapUpgrade(const UpgIsleIcon& panel, engine::Point point) {
  // False both for a miss and for an upgrade that toUpdate() refuses; nothing has been changed or
  // played by then.
  if (!panel.upgrade.contains(point) || !toUpdate(_app.record(), panel.location)) return false;
  _app.sounds().play("upgPort");
  levelUp(_app.record(), panel.location);
  home_.updatePorts();
  home_.update_res();
  // Every panel checks its price again, not just the tapped one, because they all draw on the same
  // record.
  for (UpgIsleIcon* each : arrUpg_) each->checkPrice();
  setIncome();
  return true;
}

// Each call clears the old hint, stores the step that comes next and shows the present one. So
// while the toggle hint is up, tuto3 already reads kImproveIsland, and the call after the toggle
// shows the upgrade hint. Outside these steps accepts_ stays as it was, which is everything on a
// fresh overlay.
void Management::initTuto() {
  engine::discard(hint_);
  // A reference, so assigning to step writes straight into the record.
  int& step = _app.record().tuto3;
  if (step == tuto::kChangeResource) {
    _app.record().tutoEnd = 100;
    // A player who has lost both battles has no island to practise on.
    if (arrUpg_.empty()) step = tuto::kIslandsManaged;
  }
  switch (step) {
    case tuto::kChangeResource:
      step = tuto::kImproveIsland;
      showHint(Hint::changeResource, arrUpg_.front()->toggle.zone().centre(), Accepts::firstToggle);
      break;
    case tuto::kImproveIsland:
      step = tuto::kTaxTimer;
      showHint(Hint::improveIsland, arrUpg_.front()->upgrade.zone().centre(),
               Accepts::firstUpgrade);
      break;
    case tuto::kTaxTimer:
      step = tuto::kIslandsManaged;
      showHint(Hint::taxTimer, xy(collector_->timerPlace().x - 12, collector_->timerPlace().y + 6),
               Accepts::anyTap);
      break;
    case tuto::kIslandsManaged:
      step = tuto::kLeaveManagement;
      // Taps are shut off and the step is stored before the home screen takes over the tutorial.
      accepts_ = Accepts::nothing;
      home_.initTuto();
      break;
    default: break;
  }
}

void Management::showHint(Hint hint, engine::Point target, Accepts accepts) {
  // The tutorial's islands hang on the upper rope, which leaves the lower row for the text.
  const shell::HintLayout layout{.text = {(kSidePanelWidth + _app.constants().GameW) / 2, 392},
                                 .textWidth = 468,
                                 .textHeight = 110};
  hint_ = &add<shell::Tutorial>(_app, hint, layout);
  hint_->pointAt(target);
  // Hint and filter change together, so the accepted tap is the one that the hint points at.
  accepts_ = accepts;
}

}  // namespace isles::realm
