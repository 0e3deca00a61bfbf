/*
 * Builds each hint from a row of a fixed table, which gives its words and the hand's pose, and
 * from the caller's layout, which gives the places. A hint enters a shared list when it is made
 * and leaves it when destroyed, so the list holds live hints in the order of their making. Aiming
 * works from the fingertip's place on the stage, so it holds for turned and mirrored hands too.
 */
#include "shell/tutorial.h"

#include <algorithm>

#include "engine/numbers.h"

namespace isles::shell {
namespace {

using engine::Align;

// Holds plain pointers and owns none of them; the destructor's erase is what keeps a dead hint
// out.
std::vector<const Tutorial*>& hints() {
  static std::vector<const Tutorial*> all;
  return all;
}

struct Look {
  const char* text;
  double degrees = 0;
  bool mirrored = false;
  Align align = Align::centre;
  double size = 27;
};

// A row is found by the number of its `Hint`, counted from 1, so the rows must keep the order of
// that enum: `tapPort` is 2 and takes the second row.
constexpr OneBased<Look, 21> kLooks{{{
    {"Tap to view the map"},
    {.text = "Tap the port icon", .align = Align::right},
    {.text = "tap the capture icon", .align = Align::left},
    {"Tap to collect taxes. \n The more islands you capture, the more resources you’ll get", 20,
     true},
    {"Tap to use your boat skill"},
    {"Tap to use the Viking’s skill", -86},
    {"Tap to use your second skill", -86},
    {"Tap to use the boat skill", -36},
    {"Tap to choose your ability"},
    {"Increase the maximum number of Vikings you can have"},
    {"Tap to go back", -53},
    {"Let’s capture another island", 59, true},
    {"Tap to view the Viking upgrades."},
    {"Tap to choose a Viking"},
    {"Tap to choose health"},
    {"Tap to upgrade"},
    {"Tap to choose power"},
    {"Tap to manage your islands"},
    {"You can change the resources you get from an island. \n Let’s change this to food"},
    {"Improve the island to bring in more profits"},
    {.text = "This timer indicates when you can collect taxes from the islands",
     .mirrored = true,
     .size = 24},
}}};

/// From the centre of the hand's picture.
constexpr engine::Point kFingertip{-25, -43};

const Look& lookOf(Hint hint) {
  return kLooks[static_cast<int>(hint)];
}

HintText& addText(DataF& hint, const Look& look, const HintLayout& layout) {
  const engine::TextStyle style{.width = layout.textWidth,
                                .height = layout.textHeight,
                                .size = layout.textSize.value_or(look.size),
                                .align = look.align};
  return hint.add<HintText>(hint._app, style, look.text, layout.text);
}

}  // namespace

Tutorial::Tutorial(App& app, Hint hint, const HintLayout& layout)
    : DataF(app),
      type(hint),
      skin(_an(*this, "Hand_", 2, layout.hand)),
      myTX(addText(*this, lookOf(hint), layout)) {
  touchable = false;
  const Look& look = lookOf(hint);
  if (look.mirrored) skin.scaleX = -1;
  skin.rotation = toRadians(look.degrees);
  hints().push_back(this);
}

Tutorial::~Tutorial() {
  std::erase(hints(), this);
}

const std::vector<const Tutorial*>& Tutorial::existing() {
  return hints();
}

engine::Point fingertipOf(const engine::Node& hand) {
  return hand.toStage().apply(xy(hand.pivot.x + kFingertip.x, hand.pivot.y + kFingertip.y));
}

void aimHand(engine::Node& hand, engine::Point target) {
  const engine::Point tip = fingertipOf(hand);
  // Shifts the hand by the gap between tip and target: with the hand at x 100, its tip at 75 and
  // the target at 200, the hand goes to 225.
  hand.moveTo({hand.x + target.x - tip.x, hand.y + target.y - tip.y});
}

void Tutorial::pointAt(engine::Point target) {
  aimHand(skin, target);
}

}  // namespace isles::shell
