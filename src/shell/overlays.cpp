#include "shell/overlays.h"

#include <utility>

#include "shell/app.h"

namespace isles::shell {
namespace {

constexpr double kVeilAlpha = 0.7;
constexpr double kNoticeHeight = 34;
constexpr double kNoticeTextSize = 20;
constexpr int kNoticeFrames = 5 * engine::kFramesPerSecond;
constexpr int kSlowFrames = 4 * engine::kFramesPerSecond;
constexpr const char* kLoading = "loading...";
constexpr const char* kStill = "Still loading...";
constexpr const char* kPictures = "The pictures are on their way...";
constexpr const char* kSlow = " (slow connection)";

engine::Clip& addRune(DataF& overlay, engine::Point at) {
  engine::Clip& glow = overlay._an(overlay, "animRune_", 15, at);
  overlay._sp(overlay, "runeLoader", at);
  return glow;
}

}  // namespace

Loader::Loader(App& app) : DataF(app), waiting_(app.frames(), *this, [this] { wait_f(); }) {
  const engine::Point centre = app.centre();
  _sp(*this, "dark_mc", centre);
  addRune(*this, xy(centre.x, centre.y + 10));
  texts_ = &add();
  title_tx = &_tx(*texts_, {420, 40, 26, kSand}, kLoading, xy(centre.x, 446));
  n_tx = &_tx(*texts_, {120, 40, 30, kSand}, "0%", xy(centre.x, centre.y + 96));
  hide();
}

void Loader::showFull(int afterFrames, Awaits awaits) {
  framesHidden_ = afterFrames;
  awaits_ = awaits;
  visible = afterFrames == 0;
  if (visible && !firstShownIn_) firstShownIn_ = _app.turnsEnded();
  texts_->visible = true;
  alpha = 1;
  n_tx->setText({});
  setProgress(0);
  waiting_.attach();
}

void Loader::showVeil() {
  framesHidden_ = 0;
  visible = true;
  texts_->visible = false;
  alpha = kVeilAlpha;
  waiting_.detach();
}

void Loader::hide() {
  visible = false;
  waiting_.detach();
}

void Loader::setProgress(double ratio) {
  const std::string shown = std::to_string(whole(ratio * 100)) + '%';
  if (shown == n_tx->text()) return;
  n_tx->setText(shown);
  framesStill_ = 0;
  slowFrom_ = kSlowFrames;
  say();
}

void Loader::onceDrawn(std::function<void()> then) {
  if (visible && firstShownIn_ == _app.turnsEnded()) {
    afterDrawn_ = std::move(then);
  } else {
    then();
  }
}

void Loader::wait_f() {
  if (afterDrawn_ && firstShownIn_ != _app.turnsEnded()) return std::exchange(afterDrawn_, {})();
  if (framesHidden_ > 0 && --framesHidden_ == 0) visible = true;
  // Back on the network, the line is given its time again before it is called slow.
  const bool offline = _app.files().waitingForNetwork();
  if (offline_ && !offline) slowFrom_ = framesStill_ + kSlowFrames;
  offline_ = offline;
  ++framesStill_;
  say();
}

void Loader::say() {
  const bool still = framesStill_ >= kSlowFrames;
  std::string words = awaits_ == Awaits::pictures ? kPictures : still ? kStill : kLoading;
  // Only a device whose files come over a network may blame it: the desktop reads its own disk.
  // Without a network, the device says so itself, and the connection is not slow but gone.
  if (framesStill_ >= slowFrom_ && _app.files().overNetwork() && !offline_) words += kSlow;
  if (words != title_tx->text()) title_tx->setText(words);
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

SaveNotice::SaveNotice(App& app)
    : DataF(app), counter_(app.frames(), *this, [this] { count_f(); }) {
  touchable = false;
  const engine::Point middle = xy(app.centre().x, kNoticeHeight / 2);
  engine::Image& strip = _sp(*this, "dark_mc", middle);
  strip.setHeight(kNoticeHeight);
  strip.alpha = 0.85;
  const engine::TextStyle style{app.constants().GameW - 24.0, kNoticeHeight - 6, kNoticeTextSize,
                                kSand};
  line_ = &_tx(*this, style, {}, middle);
  visible = false;
}

void SaveNotice::afterSave(const std::string& failure, const std::vector<std::string>& notices) {
  tell(notices);
  // A player who saw one failure must not take the silence after a later one for a save. It is
  // said at once, and what it interrupts comes after it.
  if (!failure.empty()) {
    sayNow("The game could not be saved: " + failure);
  } else if (failing_) {
    sayNow("The game is saved again.");
  }
  failing_ = !failure.empty();
}

void SaveNotice::tell(const std::vector<std::string>& notices) {
  for (const std::string& words : notices) say(words);
}

std::string SaveNotice::shown() const {
  return visible ? line_->text() : std::string();
}

void SaveNotice::say(const std::string& words) {
  waiting_.push_back(words);
  if (!visible) showNext();
}

/// A later word on the saves stands for the earlier one, which is not said again.
void SaveNotice::sayNow(const std::string& words) {
  if (visible && !showingSave_) waiting_.push_front(line_->text());
  waiting_.push_front(words);
  showNext();
  showingSave_ = true;
}

void SaveNotice::showNext() {
  line_->setSize(kNoticeTextSize);
  line_->setText(waiting_.front());
  waiting_.pop_front();
  showingSave_ = false;
  // Set small enough, a long cause would rather break into two lines.
  while (line_->lineCount() > 1 && line_->fittedSize() > 1) line_->setSize(line_->fittedSize() - 1);
  visible = true;
  frames_ = 0;
  counter_.attach();
}

void SaveNotice::count_f() {
  if (_app.sceneId() == SceneId::none || ++frames_ < kNoticeFrames) return;
  if (!waiting_.empty()) return showNext();
  visible = false;
  counter_.detach();
}

}  // namespace isles::shell
