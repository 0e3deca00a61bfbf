#pragma once

#include <optional>

#include "shell/data_f.h"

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

/// Puts a dark patch behind the lines of one of `hint`'s texts, and under all else that it holds.
/// Green letters alone get lost on a bright picture.
engine::Image& shadeText(DataF& hint, const engine::TextField& text);

/// A pointing hand and a line that says what to tap. It takes no touches: the screen that shows it
/// decides when the step is done, and removes it.
class Tutorial : public DataF {
 public:
  static constexpr engine::Colour kGreen = 0x00FF79;

  Tutorial(App& app, Hint hint, const HintLayout& layout);

  engine::Point fingertip() const { return fingertipOf(skin); }
  /// Moves the hand so that its fingertip is there.
  void pointAt(engine::Point target);

  const Hint type;
  engine::Clip& skin;
  engine::TextField& myTX;
};

}  // namespace isles::shell
