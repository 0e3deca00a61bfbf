/*
 * Creates the column's buttons and counters once, and afterwards changes just their visibility and
 * text. The counters hold a copy of the record's amounts, so update_res has to run after the
 * record changes.
 */
#include "realm/side_panel.h"

#include "crew/counter_text.h"
#include "realm/calls.h"
#include "realm/home.h"
#include "shell/app.h"

namespace isles::realm {

double counterRow(Resource kind) {
  constexpr ByKind<double> kRows{{{19, 49, 80}}};
  return kRows[kind];
}

SidePanel::SidePanel(shell::App& app)
    : DataGeneral(app),
      upgV(_make_button("upg_vikings", *this, {48, 147}, calls::kUpgV)),
      upgB(_make_button("upg_boat", *this, {48, 240}, calls::kUpgB)),
      back(_make_button("back", *this, {48, 426}, crew::calls::kBack)),
      management(_make_button("management", *this, {48, 333}, calls::kManagement)) {
  // The buttons were already added by the initialiser list, so the background has to be moved to
  // the bottom or it would cover them.
  setChildIndex(_sp(*this, "side_panel_mc", {kSidePanelWidth / 2, shell::Constants::CenterY}), 0);
  if (app.webVersion()) {
    managementLock_ = &_make_button("managementlock", *this, management.skin1.position(),
                                    calls::kManagementLock, shell::PressLook::none);
  }
  for (const Resource kind : kTaxKinds) {
    counters_[kind] =
        &_tx(*this, {.width = 58, .height = 30, .size = 23}, {}, {68, counterRow(kind)});
  }
  update_res();
}

void SidePanel::showButtons(Beside beside) {
  upgV.visible = upgB.visible = beside == Beside::worldMap || beside == Beside::region;
  back.visible = beside != Beside::isleInfo;
  management.visible = beside == Beside::region;
  // The lock stands exactly where the management button does. They show beside different screens,
  // the lock on the world map and the button in a region, so they don't cover each other. Outside
  // the web edition the pointer is null.
  if (managementLock_) managementLock_->visible = beside == Beside::worldMap;
}

void SidePanel::update_res() {
  for (const Resource kind : kTaxKinds) {
    counters_[kind]->setText(crew::convertText(_app.record().amount(kind)));
  }
}

}  // namespace isles::realm
