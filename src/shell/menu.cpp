/*
 * Builds the title screen, drops its logo into place frame by frame and turns taps into actions. A
 * tap goes first to the sound button, then to one of three handlers chosen by the open panel,
 * which act on the call name of a single button. They open links, swap panels through show() or
 * clear the game flag in the record. Play leads out of the scene: playGo unloads the title's
 * pictures and opens the home or, for a new game, the comic.
 */
#include "shell/menu.h"

#include <array>

#include "shell/app.h"
#include "shell/calls.h"

namespace isles::shell {
namespace {

/// One fall or rise of the logo, which drops in and bounces twice.
struct DropPhase {
  double speed;  ///< Downward.
  double gain;   ///< Of the speed factor, each frame.
};
// Falls and rises alternate and end on a fall. The first rise runs at factors 1, 0.92, 0.84 and so
// on to 0.04: 13 frames that lift the logo by 33.8.
constexpr std::array<DropPhase, 5> kDrop{
    {{5, 0.05}, {-5, -0.08}, {5, 0.08}, {-4, -0.08}, {4, 0.08}}};
// A fall ends on the frame that passes this height, and the logo is not set back to it: the first,
// from -130, ends after 29 frames at 116.5.
constexpr double kTitleRestY = 107;

}  // namespace

Menu::Menu(App& app)
    : Scene(app),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  app.music().switchTo(Track::menu);
  _sp(*this, "bg_menu", app.centre());
  title_ = &_sp(*this, "menuTitle", xy(app.constants().CenterX, -130));
  tabRemove_ = &add();
  Container& zone_panel = add();
  tabCredits_ = &add();
  sound_ = &zone_panel.add<SoundButton>(app, SoundButton::Type::title);
  makeErasePanel();
  makeCreditsPanel();
  // Made after both panels' buttons, as touch_end_f counts on the title's own coming last among
  // the hits.
  makeButtons(zone_panel);
  show(Panel::none);
  // Attached last, once the pointers that the two handlers use are set.
  onTap_.attach();
  onFrame_.attach();
}

void Menu::makeErasePanel() {
  const bool web = _app.webVersion();
  const auto [cx, cy] = _app.centre();
  _sp(*tabRemove_, "tabRemove", web ? xy(cx, cy - 15) : xy(146, 270));
  _tx(*tabRemove_, {182, 73, 20, 0xF8DA00}, "Are you sure? This will erase your progress!",
      web ? xy(cx, cy) : xy(144, 255));
  _make_button("panel_close", *tabRemove_, web ? xy(cx + 54, cy + 70) : xy(200, 340),
               calls::kNoPause);
  _make_button("yes", *tabRemove_, web ? xy(cx - 64, cy + 70) : xy(84, 340), calls::kYesPause);
}

void Menu::makeCreditsPanel() {
  const int cx = _app.constants().CenterX;
  _sp(*tabCredits_, "tabCredits", xy(cx, 193));
  _make_button("menu_vorlix", *tabCredits_, xy(cx - 140, 300), calls::kVorlix);
  _make_button("menu_facebook", *tabCredits_, xy(cx + 107, 300), calls::kFacebook);
}

void Menu::makeButtons(Container& layer) {
  // The stage's width varies with the screen, so the right-hand buttons are measured back from it:
  // at 800, googleplay stands at x 715.
  const int right = _app.constants().GameW;
  _make_button("menu_play", layer, xy(_app.constants().CenterX, 412), calls::kPlay);
  if (_app.webVersion()) {
    _make_button("menu_credits", layer, xy(42, 44), calls::kList);
    _make_button("googleplay", layer, xy(right - 85, 327), calls::kGoogle);
    _make_button("appstore", layer, xy(right - 85, 380), calls::kAppStore);
    _make_button("zimpass", layer, xy(right - 66, 448), calls::kZimpass);
  } else {
    _make_button("menu_remove", layer, xy(42, 440), calls::kClear);
    _make_button("menu_credits", layer, xy(right - 42, 440), calls::kList);
  }
}

void Menu::game_f() {
  const DropPhase& phase = kDrop.at(dropPhase_);
  title_->y += phase.speed * acp_;
  acp_ += phase.gain;
  const bool falling = phase.speed > 0;
  if (falling ? title_->y <= kTitleRestY : acp_ > 0) return;
  // Only a landing restores the full factor. A fall takes over what the rise left, -0.04 after the
  // first, so the logo climbs 0.2 more before it turns.
  if (falling) acp_ = 1;
  // After the last phase the handler must go, or at() would throw on the next frame.
  if (++dropPhase_ == kDrop.size()) onFrame_.detach();
}

void Menu::touch_end_f(engine::Point point) {
  // The sound button answers even while a panel is open, and a tap that it takes goes no further.
  if (sound_->tap(point)) return;
  const auto hit = buttonsAt(point);
  // An open panel hears only of the first button, hidden or not. Without one, the title's own
  // buttons count, and they come last.
  switch (panel_) {
    case Panel::credits:
      // A tap beside every button closes the credits without a click, while the erase panel stays
      // open.
      if (hit.empty()) return show(Panel::none);
      return tapOnCredits(hit.front()->call_name);
    case Panel::erase:
      if (!hit.empty()) tapOnErase(hit.front()->call_name);
      return;
    case Panel::none:
      if (!hit.empty()) tapOnTitle(hit.back()->call_name);
      return;
  }
}

// The title's menu_credits button carries kList, so it closes the panel as well as opening it.
void Menu::tapOnCredits(CallName action) {
  const Links& links = _app.settings().links;
  if (action == calls::kVorlix || action == calls::kFacebook) {
    click();
    _app.openLink(action == calls::kVorlix ? links.webSite : links.socialPage);
  } else if (action == calls::kList) {
    click();
    show(Panel::none);
  }
}

void Menu::tapOnErase(CallName action) {
  if (action != calls::kNoPause && action != calls::kYesPause) return;
  // Clearing this flag is the whole erasure here; it makes playGo take the new game's path.
  if (action == calls::kYesPause) _app.record().game_ex = false;
  show(Panel::none);
  click();
}

void Menu::tapOnTitle(CallName action) {
  if (action == calls::kPlay) {
    click();
    playGo();
  } else if (action == calls::kClear || action == calls::kList) {
    click();
    show(action == calls::kClear ? Panel::erase : Panel::credits);
  } else if (action == calls::kGoogle) {
    _app.openLink(_app.settings().links.storePage);
  } else if (action == calls::kZimpass) {
    _app.openLink(_app.settings().links.account);
  }
}

// Panels change only through here, which keeps panel_ and what is visible in step.
void Menu::show(Panel panel) {
  panel_ = panel;
  tabRemove_->visible = panel == Panel::erase;
  tabCredits_->visible = panel == Panel::credits;
}

void Menu::click() {
  _app.sounds().playFx("click");
}

void Menu::playGo() {
  _app.sceneAssets().unload(AssetSet::mainmenu);
  _app.free();
  // A game that was left during its tutorial starts over.
  if (_app.record().game_ex && _app.record().tutorialOver()) {
    _app.open_assets(AssetSet::home, SceneId::house);
    return;
  }
  _app.init_save();
  _app.handover = {};
  _app.open_assets(AssetSet::comics, SceneId::comics);
}

}  // namespace isles::shell
