#include "shell/menu.h"

#include <array>

#include "shell/app.h"

namespace isles::shell {
namespace {

/// One fall or rise of the logo, which drops in and bounces twice.
struct DropPhase {
  double speed;  ///< Downward.
  double gain;   ///< Of the speed factor, each frame.
};
constexpr std::array<DropPhase, 5> kDrop{
    {{5, 0.05}, {-5, -0.08}, {5, 0.08}, {-4, -0.08}, {4, 0.08}}};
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
  makeButtons(zone_panel);
  show(Panel::none);
  onTap_.attach();
  onFrame_.attach();
}

void Menu::makeErasePanel() {
  const bool web = _app.webVersion();
  const auto [cx, cy] = _app.centre();
  _sp(*tabRemove_, "tabRemove", web ? xy(cx, cy - 15) : xy(146, 270));
  _tx(*tabRemove_, {182, 73, 20, 0xF8DA00}, "Are you sure? This will erase your progress!",
      web ? xy(cx, cy) : xy(144, 255));
  _make_button("panel_close", *tabRemove_, web ? xy(cx + 54, cy + 70) : xy(200, 340), "nopause");
  _make_button("yes", *tabRemove_, web ? xy(cx - 64, cy + 70) : xy(84, 340), "yespause");
}

void Menu::makeCreditsPanel() {
  const int cx = _app.constants().CenterX;
  _sp(*tabCredits_, "tabCredits", xy(cx, 193));
  _make_button("menu_vorlix", *tabCredits_, xy(cx - 140, 300), "vorlix");
  _make_button("menu_facebook", *tabCredits_, xy(cx + 107, 300), "facebook");
}

void Menu::makeButtons(Container& layer) {
  const int right = _app.constants().GameW;
  _make_button("menu_play", layer, xy(_app.constants().CenterX, 412), "play");
  if (_app.webVersion()) {
    _make_button("menu_credits", layer, xy(42, 44), "list");
    _make_button("googleplay", layer, xy(right - 85, 327), "google");
    _make_button("appstore", layer, xy(right - 85, 380), "appstore");
    _make_button("zimpass", layer, xy(right - 66, 448), "zimpass");
  } else {
    _make_button("menu_remove", layer, xy(42, 440), "clear");
    _make_button("menu_credits", layer, xy(right - 42, 440), "list");
  }
}

void Menu::game_f() {
  const DropPhase& phase = kDrop.at(dropPhase_);
  title_->y += phase.speed * acp_;
  acp_ += phase.gain;
  const bool falling = phase.speed > 0;
  if (falling ? title_->y <= kTitleRestY : acp_ > 0) return;
  if (falling) acp_ = 1;
  if (++dropPhase_ == kDrop.size()) onFrame_.detach();
}

void Menu::touch_end_f(engine::Point point) {
  if (sound_->tap(point)) return;
  const auto hit = buttonsAt(point);
  // An open panel hears only of the first button, hidden or not. Without one, the title's own
  // buttons count, and they come last.
  switch (panel_) {
    case Panel::credits:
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

void Menu::tapOnCredits(std::string_view action) {
  const Links& links = _app.settings().links;
  if (action == "vorlix" || action == "facebook") {
    click();
    _app.openLink(action == "vorlix" ? links.webSite : links.socialPage);
  } else if (action == "list") {
    click();
    show(Panel::none);
  }
}

void Menu::tapOnErase(std::string_view action) {
  if (action != "nopause" && action != "yespause") return;
  if (action == "yespause") _app.record().game_ex = false;
  show(Panel::none);
  click();
}

void Menu::tapOnTitle(std::string_view action) {
  if (action == "play") {
    click();
    playGo();
  } else if (action == "clear" || action == "list") {
    click();
    show(action == "clear" ? Panel::erase : Panel::credits);
  } else if (action == "google") {
    _app.openLink(_app.settings().links.storePage);
  } else if (action == "zimpass") {
    _app.openLink(_app.settings().links.account);
  }
}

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
