/*
 * Sends a collected tax to the counters as flying icons and pays it into the record as they land.
 * TaxFlights::launch() splits the income into icons, and step() advances each of them through
 * scatter, pause, homeIn and text. begin() resets the counter that times the phases. The credited_
 * flag lets settle() pay early without a second payment on landing.
 */
#include "realm/got_resource.h"

#include <cmath>
#include <string>
#include <utility>

#include "shell/app.h"

namespace isles::realm {
namespace {

constexpr int kIconsPerKind = 5;
constexpr double kScatterSpeed = 15;
constexpr double kScatterDrag = 0.81;
constexpr double kHomingSpeed = 10;
constexpr double kSpin = 0.1;
constexpr double kLandingX = 90;
constexpr double kFadeStep = 0.05;
constexpr int kGameH = shell::Constants::GameH;

// A phase ends on the frame after these at the latest.
constexpr int kScatterFrames = 35;
constexpr int kPauseFrames = 10;
constexpr int kHomingFrames = 100;
constexpr int kFramesBeforeFade = 30;

constexpr ByKind<const char*> kIcons{{{"resIconGold", "resIcon0002", "resIcon0003"}}};

/// Beside the resource's counter.
double landingY(Resource kind) {
  return -9 + 30 * static_cast<int>(kind);
}

}  // namespace

GotResource::GotResource(shell::App& app, engine::Point from, Resource type, int income)
    : DataF(app),
      type_(type),
      income_(income),
      icon_(_sp(*this, kIcons[type], from)),
      text_(_tx(*this, {.width = 56, .height = 30, .size = 23, .align = engine::Align::left},
                "+" + std::to_string(income), {123, landingY(type)})) {
  icon_.setScale(0.6);
  text_.visible = false;
  const int scatterX = 145 + _rnd(app.constants().GameW - 190);
  const int scatterY = 50 + _rnd(kGameH - 100);
  // The random point gives only a direction. At 15 a frame, cut by 0.81 each time, the icon covers
  // less than 15 / 0.19, about 79 units, before it pauses.
  aimAt(shell::xy(scatterX, scatterY), kScatterSpeed);
  spin_ = speed_.x > 0 ? kSpin : -kSpin;
  // A start of 7 ends the scatter on frame 29 instead of 36, if the icon hasn't strayed before.
  counter_ = _rnd(10);  // So that they don't all turn for home together.
}

bool GotResource::doAction() {
  ++counter_;
  switch (status_) {
    case Status::scatter: scatter(); break;
    case Status::pause: pause(); break;
    case Status::homeIn: homeIn(); break;
    case Status::text: fadeText(); break;
  }
  // Compared with one step and not with 0, as repeated subtraction of 0.05 is inexact.
  return text_.alpha < kFadeStep;
}

bool GotResource::credit() {
  if (std::exchange(credited_, true)) return false;
  _app.record().earn(type_, income_);
  return true;
}

void GotResource::scatter() {
  move();
  speed_ = {speed_.x * kScatterDrag, speed_.y * kScatterDrag};
  spin_ *= kScatterDrag;
  const bool strayed = icon_.y > kGameH - 50 || icon_.y < 50 || icon_.x < 150 ||
                       icon_.x > _app.constants().GameW + 50;
  if (counter_ > kScatterFrames || strayed) begin(Status::pause);
}

void GotResource::pause() {
  // begin() left 0 and doAction() counts before it calls, so the pause lasts 11 frames.
  if (counter_ <= kPauseFrames) return;
  begin(Status::homeIn);
  aimAt({kLandingX, landingY(type_)}, kHomingSpeed);
  spin_ = -kSpin;
}

void GotResource::homeIn() {
  move();
  // Arrival is judged by x alone; the frame limit ends a flight that takes too long.
  if (counter_ <= kHomingFrames && icon_.x >= kLandingX) return;
  begin(Status::text);
  icon_.visible = false;
  text_.visible = true;
}

void GotResource::fadeText() {
  text_.x += 1;
  if (counter_ > kFramesBeforeFade) text_.alpha -= kFadeStep;
}

void GotResource::aimAt(engine::Point target, double speed) {
  const double dx = target.x - icon_.x;
  const double dy = target.y - icon_.y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  speed_ = distance > 0 ? shell::xy(speed * dx / distance, speed * dy / distance) : engine::Point{};
}

void GotResource::move() {
  icon_.moveTo({icon_.x + speed_.x, icon_.y + speed_.y});
  icon_.rotation += spin_;
}

void GotResource::begin(Status status) {
  status_ = status;
  counter_ = 0;
}

void TaxFlights::launch(const Income& income, engine::Point from) {
  for (const Resource kind : kTaxKinds) {
    if (income[kind] <= 0) continue;
    // What doesn't divide evenly is the tax collector's.
    for (int icon = 0; icon < kIconsPerKind; ++icon) {
      // An income of 23 sends five icons of 4, and 3 are dropped.
      arrRes_.push_back(&add<GotResource>(_app, from, kind, income[kind] / kIconsPerKind));
    }
  }
}

bool TaxFlights::step() {
  bool credited = false;
  for (GotResource*& icon : arrRes_) {
    // Credited before doAction() can report the fade and the icon is discarded, so no share is
    // lost with its icon.
    if (icon->landed() && icon->credit()) credited = true;
    if (icon->doAction()) engine::discard(icon);
  }
  // The null entries go only after the loop, since erasing inside it would upset the iteration.
  std::erase(arrRes_, nullptr);
  return credited;
}

void TaxFlights::settle() {
  for (GotResource* icon : arrRes_) icon->credit();
}

}  // namespace isles::realm
