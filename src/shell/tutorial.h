#pragma once

#include <optional>
#include <vector>

#include "shell/hint_text.h"

namespace isles::shell {

enum class Hint {
  viewMap = 1,
  tapPort,
  tapCapture,
  collectTaxes,
  openBoatUpgrades,
  useVikingSkill,
  useSecondSkill,
  useBoatSkill,
  chooseAbility,
  increaseCrew,
  goBack,
  captureAnother,
  openVikingUpgrades,
  chooseViking,
  chooseHealth,
  upgrade,
  choosePower,
  manageIslands,
  changeResource,
  improveIsland,
  taxTimer,
};

struct HintLayout {
  engine::Point hand;
  engine::Point text;  ///< The centre of its box.
  double textWidth = 0;
  double textHeight = 0;
  std::optional<double> textSize = {};  ///< In place of the hint's own.
};

/// The place on the stage that a picture of the hand taps.
engine::Point fingertipOf(const engine::Node& hand);
/// Moves a picture of the hand so that its fingertip is there.
void aimHand(engine::Node& hand, engine::Point target);

/// A pointing hand and a line that says what to tap. It takes no touches: the screen that shows it
/// decides when the step is done, and removes it.
class Tutorial : public DataF {
 public:
  Tutorial(App& app, Hint hint, const HintLayout& layout);
  ~Tutorial() override;

  /// Every hint that exists now, shown or not, oldest first: for whoever looks for the hint that is
  /// up, without walking the whole stage each frame.
  static const std::vector<const Tutorial*>& existing();

  engine::Point fingertip() const { return fingertipOf(skin); }
  /// Moves the hand so that its fingertip is there.
  void pointAt(engine::Point target);

  const Hint type;
  engine::Clip& skin;
  HintText& myTX;
};

}  // namespace isles::shell
