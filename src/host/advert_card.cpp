/*
 * Shows a drawn card and keeps its state, which the owner reads to learn how it ended. The
 * constructor builds the picture, step() advances it by a frame, and touch() can close it. A video
 * also ends by itself when its frames run out.
 */
#include "host/advert_card.h"

#include <cmath>
#include <string>

namespace isles::host {
namespace {

constexpr engine::Colour kGold = 0xFFD75A;
constexpr double kShipStartX = -150;
constexpr double kShipEndX = 50;
constexpr double kWaterlineY = -22;

}  // namespace

AdvertCard::AdvertCard(Kind kind, const engine::ApplicationFolder& files,
                       engine::Graphics& graphics, engine::Size stage)
    : kind_(kind),
      atlas_(engine::Atlas::readNow(files, graphics, "head/hd/atlas_advert", 2)),
      bodyFont_(files, graphics, "fonts/font1"),
      titleFont_(files, graphics, "fonts/font2") {
  root_.moveTo({stage.width / 2.0, stage.height / 2.0});
  engine::Image& backdrop = addImage("advert_backdrop", {});
  backdrop.setWidth(stage.width);
  backdrop.setHeight(stage.height);
  addImage("advert_view", {0, -45});
  ship_ = &addImage("advert_ship", {});
  addImage("advert_frame", {});

  const bool video = kind == Kind::video;
  addText(titleFont_, {280, 40, 27}, video ? "Video break" : "Advert break", {0, -170});
  addText(bodyFont_, {440, 34, 24},
          video ? "This card stands in for a video advert." : "This card stands in for an advert.",
          {0, 93});
  prompt_ = &addText(titleFont_, {420, 36, 24, kGold}, "Tap to sail on", {0, 131});
  // A video closes only by its button, an interstitial by its backdrop, which is as large as the
  // stage.
  closer_ = video ? &addImage("advert_close", {240, -160}) : &backdrop;
  // Places the ship before the first step, and turns a video's prompt into "Your reward in 5".
  animate();
}

void AdvertCard::step() {
  // Once the card has ended, the picture and the count stand still.
  if (state_ != State::showing) return;
  ++frames_;
  if (kind_ == Kind::video && frames_ == kVideoFrames) {
    state_ = State::watched;
  } else {
    animate();
  }
}

void AdvertCard::touch(const engine::Touch& touch) {
  const bool onCloser = closer_->stageBounds().contains(touch.position);
  if (touch.phase == engine::TouchPhase::began) pressed_ = onCloser;
  // A tap counts only if it both begins and ends on the closer.
  if (touch.phase == engine::TouchPhase::ended && pressed_ && onCloser) state_ = State::closed;
}

engine::Image& AdvertCard::addImage(std::string_view name, engine::Point at) {
  const engine::Picture* picture = atlas_->find(name);
  // A missing picture fails while the card is being built, not later when it is drawn.
  if (!picture) throw engine::AssetError("atlas_advert lacks the picture " + std::string(name));
  auto& image = root_.add<engine::Image>(engine::PictureRef(atlas_, picture));
  image.moveTo(at);
  return image;
}

engine::TextField& AdvertCard::addText(const engine::Font& font, const engine::TextStyle& style,
                                       std::string_view text, engine::Point at) {
  auto& field = root_.add<engine::TextField>(font, style, text);
  field.moveTo(at);
  return field;
}

void AdvertCard::animate() {
  const double swell = frames_ * 0.06;
  // Runs from 0 to 1 over a video; an interstitial's ship stays halfway, at x = -50.
  const double voyage = kind_ == Kind::video ? static_cast<double>(frames_) / kVideoFrames : 0.5;
  ship_->moveTo({std::lerp(kShipStartX, kShipEndX, voyage), kWaterlineY + 2 * std::sin(swell)});
  ship_->rotation = 0.035 * std::cos(swell);
  // The text is set again only once a second. It counts down to 1, as the last frame ends the card
  // without coming here.
  if (kind_ == Kind::video && frames_ % engine::kFramesPerSecond == 0) {
    prompt_->setText("Your reward in " +
                     std::to_string((kVideoFrames - frames_) / engine::kFramesPerSecond));
  }
}

}  // namespace isles::host
