/*
 * Sets up the sheet, the rune count and the panel that the upgrade screens share, and switches
 * between two ways of taking taps. Ordinary taps go to the derived screen until guide() starts a
 * tutorial step. From then on a tap counts just inside the step's target, where it runs the stored
 * action and asks initTuto() for the next step.
 */
#include "crew/upg_screen.h"

#include <utility>

#include "crew/colours.h"
#include "shell/app.h"

namespace isles::crew {

using shell::Constants;

UpgScreen::UpgScreen(shell::App& app, SubScreenOwner& owner, const std::string& art)
    : DataGeneral(app),
      owner_(owner),
      zone_bg(add()),
      panel_(add<UpgPanel>(app)),
      runeN_tx(_tx(*this, {66, 28, 22, kRuneViolet}, {}, onSheet({196, 37}))),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }),
      onStepTap_(*this, [this](engine::Point point) { tutoTouch_f(point); }) {
  const bool wide = app.constants().GameW >= 1.5 * Constants::GameH;
  engine::Image& table = _sp(zone_bg, art + (wide ? "_bg2" : "_bg1"));
  table.moveTo({kSidePanelWidth + table.width() / 2, Constants::CenterY});
  _sp(zone_bg, art + "_sheet", onSheet({0, Constants::CenterY}));
  updateRunes();
  onTap_.attach();
}

engine::Point UpgScreen::onSheet(engine::Point place) const {
  // The middle of what the side panel leaves. On a stage 800 wide it is (120 + 800) / 2 = 460, so
  // a place at x = -60 comes to 400.
  const int middle = (kSidePanelWidth + _app.constants().GameW) / 2;
  return {middle + place.x, place.y};
}

void UpgScreen::updateRunes() {
  runeN_tx.setText(std::to_string(_app.record().amount(shell::Resource::runes)));
}

void UpgScreen::guide(shell::Hint hint, engine::Point textAt, const engine::Rect& target,
                      std::function<void()> action) {
  // The finger comes down right of the middle, so that the hand leaves the target in view.
  constexpr double kAside = 12;
  _tuto = &add<shell::Tutorial>(
      _app, hint, shell::HintLayout{.text = textAt, .textWidth = 330, .textHeight = 70});
  _tuto->pointAt({target.centre().x + kAside, target.centre().y});
  stepTarget_ = target;
  stepAction_ = std::move(action);
  onTap_.detach();
  onStepTap_.attach();
}

void UpgScreen::tutoTouch_f(engine::Point point) {
  if (!stepTarget_.contains(point)) return;
  onStepTap_.detach();
  engine::discard(_tuto);
  // The action is taken out before it runs, which leaves the member empty for the guide() call
  // that initTuto() may make. It has to run before initTuto(), as the next step can point at what
  // it has changed.
  std::exchange(stepAction_, {})();
  initTuto();
}

}  // namespace isles::crew
