/*
 * Plays a chest reward frame by frame: the number shrinks while the icon appears, rebounds a
 * little, then both fade together. The caller drives it through action().
 */
#include "shell/award_text.h"

namespace isles::shell {
namespace {

// The last frame of each stage.
constexpr int kShrunk = 8;
constexpr int kRebounded = kShrunk + 6;
// 51 steps of 0.02 make 1.02, enough to bring a full alpha down past 0.
constexpr int kFaded = kRebounded + 51;

}  // namespace

std::string resIcon(Resource kind) {
  return "resIcon000" + std::to_string(static_cast<int>(kind));
}

AwardText::AwardText(App& app, int amount, engine::Point at, Resource kind)
    : DataF(app),
      myTX_(
          _tx(*this,
              {205, 80, 70, kind == Resource::runes ? kRuneViolet : 0xEADF00, engine::Align::left},
              std::to_string(amount), {at.x + 72, at.y - 50})),
      skin_(_sp(*this, resIcon(kind), {at.x - 36, at.y - 50})) {
  touchable = false;
  skin_.alpha = 0;
}

bool AwardText::action() {
  if (++time_ <= kShrunk) {
    // Eight steps take 0.56 off the scale; the rebound gives back 0.12.
    myTX_.setScale(myTX_.scaleX - 0.07);
    skin_.alpha = time_ == kShrunk ? 1 : skin_.alpha + 0.1;
  } else if (time_ <= kRebounded) {
    myTX_.setScale(myTX_.scaleX + 0.02);
  } else {
    alpha -= 0.02;
  }
  return time_ >= kFaded;
}

}  // namespace isles::shell
