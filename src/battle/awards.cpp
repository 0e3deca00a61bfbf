/*
 * Builds the picture of an award from a table of looks, or part by part for a cage with its
 * captives, and swaps it for the opened picture on request. AwardStop reads the captives before it
 * calls opened, which drops them.
 */
#include "battle/awards.h"

namespace isles::battle {
namespace {

constexpr auto kCaptivePlaces = std::to_array<Point>(
    {{76, 214}, {112, 213}, {95, 222}, {123, 228}, {71, 227}, {110, 240}, {85, 248}});
constexpr Point kLock{1, 233};
constexpr int kScorePerCaptive = 100;
/// Where an award appears. A cage's parts carry their own y.
constexpr Point kStart{950, 205};

// A null closed picture belongs to the cage, which is built from parts; a null opened one leaves
// nothing to show.
struct Look {
  const char* closed;
  const char* opened;
  Point openedAt;
};

/// In the order of AwardKind.
constexpr auto kLooks = std::to_array<Look>({
    {"chest_close", "chest_opened"},
    {"crate_hammer_mc", "crate_open_mc", {0, 25}},
    {"crate_food_mc", "crate_open_mc", {0, 25}},
    {"chestLoc", nullptr},
    {nullptr, "cageOpened_mc", {105, 218}},
    {"chestRunes_0001", "chestRunes_0002"},
});

const Look& lookOf(AwardKind kind) {
  return kLooks.at(static_cast<std::size_t>(kind));
}

}  // namespace

Awards::Awards(App& app, units::PoseLibrary& poses, AwardKind kind, int score)
    : DataF(app), type(kind) {
  x = kStart.x;
  if (kind == AwardKind::cage) {
    // Whole hundreds count: a score of 350 gives three captives and 99 none, while the seven
    // places cap the number.
    buildCage(poses, score / kScorePerCaptive);
  } else {
    y = kStart.y;
    _sp(*this, lookOf(kind).closed);
  }
}

void Awards::buildCage(units::PoseLibrary& poses, int captives) {
  _sp(*this, "cageLock1_mc", {102, 182});
  for (const Point place : kCaptivePlaces) {
    if (std::ssize(captives_) == captives) break;
    auto& captive = add<Viking>(_app, poses, 1 + _rnd(shell::kVikingTypes));
    captive.skin.moveTo(place);
    captive.skin.scaleX = -1;
    captive.set_ani(Ani::idle);
    captives_.push_back(&captive);
  }
  _sp(*this, "cageLock2_mc", {103, 182});
  _sp(*this, "lock_mc", kLock);
}

void Awards::doAction() {
  for (Viking* captive : captives_) captive->do_animation();
}

void Awards::opened() {
  // captives_ points at children of this award, so it is emptied before clear takes them away.
  captives_.clear();
  clear();
  if (const Look& look = lookOf(type); look.opened) _sp(*this, look.opened, look.openedAt);
}

Point Awards::lock() const {
  return toStage().apply(kLock);
}

}  // namespace isles::battle
