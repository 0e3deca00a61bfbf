/*
 * Plays the intro as a timeline counted in frames, or shows the closing picture, which needs no
 * frames. All the intro's panels are made at the start, invisible and in their final places; each
 * frame then sets their alphas from the frame count. Six of them are launched together from the
 * fourth panel and fly by themselves until they are near their places. A tap leaves at any moment,
 * whether or not the timeline has run out.
 */
#include "shell/comics.h"

#include <algorithm>
#include <cmath>

#include "shell/app.h"

namespace isles::shell {
namespace {

// The intro's timeline, in frames. A fade is named by the frame at which its alpha would be 0.
constexpr int kFadeFrames = 30;
constexpr int kSecondPanelFade = 105;
constexpr int kCut = 197;
constexpr int kFourthPanel = 388;
// One frame after the fourth panel shows, since the flying panels start from its place.
constexpr int kLaunch = 389;
constexpr int kLastPanelFade = 499;

constexpr double kLaunchSpeed = 10;
constexpr double kDrag = 0.97;
constexpr double kCloseEnough = 30;
constexpr int kLongestFlight = 90;

/// The alpha of a fade that is `age` frames old. Those after the first skip their faintest frame.
double lateFade(int age) {
  // Negative ages give 0 too, so this can be called before the fade is due. Age 2 gives 2/30, age
  // 30 and later 1.
  return age < 2 ? 0 : std::min(1.0, 1.0 * age / kFadeFrames);
}

}  // namespace

// The aim must be read before the panel is moved. `from` has to differ from the panel's place, as
// the distance divides: an offset of 30 and 40 is 50 long and gives a speed of 6 and 8.
GoComics::GoComics(engine::Node& panel, engine::Point from)
    : panel_(&panel), aim_(xy(whole(panel.x), whole(panel.y))) {
  const double dx = panel.x - from.x;
  const double dy = panel.y - from.y;
  const double distance = std::hypot(dx, dy);
  speed_ = {kLaunchSpeed * dx / distance, kLaunchSpeed * dy / distance};
  panel.moveTo(from);
}

bool GoComics::doAction() {
  panel_->x += speed_.x;
  panel_->y += speed_.y;
  // With this drag a flight covers at most 10 / 0.03, about 333 units, however long it lasts.
  speed_ = {speed_.x * kDrag, speed_.y * kDrag};
  const bool arrived =
      std::abs(panel_->x - aim_.x) < kCloseEnough && std::abs(panel_->y - aim_.y) < kCloseEnough;
  // The panel stays where it stops, up to 30 units off its aim on each axis. The frame limit ends
  // flights that miss or fall short.
  return ++timeGo_ > kLongestFlight || arrived;
}

Comics::Comics(App& app)
    : Scene(app),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onTap_(*this, [this](engine::Point) { leave(); }) {
  app.music().stop_all_music(Track::battle);
  if (app.handover.typeComics == ComicsType::final) {
    _sp(*this, "bgFinal", app.centre());
    app.sounds().play("epicWon");
  } else {
    makeIntro();
    // Only after makeIntro, because game_f uses the panels without checking them.
    onFrame_.attach();
    app.sounds().play("Comics");
  }
  onTap_.attach();
}

void Comics::makeIntro() {
  const Constants& stage = _app.constants();
  const int right = stage.GameW;
  // On a stage 640 wide kF is about 0.0025, which puts this near 449.5.
  const double burstX = right - 190 * (1 + stage.kF);
  // The order is the depth, not the numbering: later panels cover earlier ones.
  const std::initializer_list<std::pair<int, engine::Point>> backToFront{
      {1, xy(stage.CenterX, 80)},
      {2, xy(123, 232)},
      {3, xy(170, 230)},
      {4, xy(burstX, 250)},
      {11, xy(stage.CenterX - 70, 394)},
      {5, xy(burstX - 165, 197)},
      {7, xy(right - 90, 185)},
      {9, xy(burstX + 50, 417)},
      {10, xy(right - 60, 335)},
      {6, xy(right - 90, 100)},
      {8, xy(burstX - 40, 380)}};

  _sp(*this, "dark_mc", _app.centre());
  for (const auto& [number, place] : backToFront) {
    panel_[number] = &_sp(*this, "picture_" + std::to_string(number), place);
    panel_[number]->alpha = 0;
  }
  const engine::TextStyle style{200, 50, 20, kSand, engine::Align::right};
  add<engine::TextField>(_app.font2(), style, "tap to continue").moveTo(xy(right - 120, 460));
}

void Comics::game_f() {
  const int now = ++timeFrames_;
  panel_[1]->alpha = std::min(1.0, 1.0 * now / kFadeFrames);
  // Starts to show at frame 107, is full at 135, and vanishes at 197 as the third panel replaces
  // it.
  panel_[2]->alpha = now < kCut ? lateFade(now - kSecondPanelFade) : 0;
  panel_[11]->alpha = lateFade(now - kLastPanelFade);
  if (now == kCut) panel_[3]->alpha = 1;
  if (now == kFourthPanel) panel_[4]->alpha = 1;

  for (auto flight = arrGo_.begin(); flight != arrGo_.end();) {
    // erase returns the next flight, so none is skipped.
    flight = flight->doAction() ? arrGo_.erase(flight) : flight + 1;
  }
  // Launched after the loop above, so the flights take their first step on the next frame.
  if (now == kLaunch) {
    for (int number = 5; number <= 10; ++number) {
      panel_[number]->alpha = 1;
      arrGo_.emplace_back(*panel_[number], panel_[4]->position());
    }
  }
  // At frame 529 the last fade is full, and the longest flight ended by 480.
  if (now == kLastPanelFade + kFadeFrames) onFrame_.detach();
}

void Comics::leave() {
  _app.sounds().stopAll();
  _app.sceneAssets().unload(AssetSet::comics);
  // The scene outlives this call until the touch is over, so `_app` can still be used below.
  _app.free();
  _app.open_assets(AssetSet::home, SceneId::house);
}

}  // namespace isles::shell
