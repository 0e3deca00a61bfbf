#include "shell/overlays.h"

#include "shell/app.h"

namespace isles::shell {
namespace {

constexpr double kVeilAlpha = 0.7;

engine::Clip& addRune(DataF& overlay, engine::Point at) {
  engine::Clip& glow = overlay._an(overlay, "animRune_", 15, at);
  overlay._sp(overlay, "runeLoader", at);
  return glow;
}

}  // namespace

Loader::Loader(App& app) : DataF(app) {
  const engine::Point centre = app.centre();
  _sp(*this, "dark_mc", centre);
  addRune(*this, xy(centre.x, centre.y + 10));
  texts_ = &add();
  _tx(*texts_, {200, 40, 26, kSand}, "loading...", xy(centre.x, 446));
  n_tx = &_tx(*texts_, {120, 40, 30, kSand}, "0%", xy(centre.x, centre.y + 96));
  hide();
}

void Loader::showFull() {
  visible = texts_->visible = true;
  alpha = 1;
  setProgress(0);
}

void Loader::showVeil() {
  visible = true;
  texts_->visible = false;
  alpha = kVeilAlpha;
}

void Loader::setProgress(double ratio) {
  n_tx->setText(std::to_string(whole(ratio * 100)) + '%');
}

WaitScreen::WaitScreen(App& app) : DataF(app) {
  _sp(*this, "dark_mc", app.centre()).alpha = kVeilAlpha;
  glow_ = &addRune(*this, app.centre());
  stopAll();
}

void WaitScreen::playAll() {
  visible = true;
  glow_->play();
}

void WaitScreen::stopAll() {
  visible = false;
  glow_->stop();
}

}  // namespace isles::shell
