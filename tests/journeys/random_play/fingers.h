#pragma once

#include <optional>

#include "journeys/random_play/dice.h"
#include "support/player.h"

namespace isles::test {

/// Touches the screen at random, though mostly on things that look as if they could be tapped.
class Fingers {
 public:
  /// `afterTouch` is called after each phase of each touch.
  Fingers(Player& player, Dice& dice, std::function<void()> afterTouch)
      : player_(player), dice_(dice), afterTouch_(std::move(afterTouch)) {}

  /// What happens between two frames: mostly nothing, but up to a handful of touches. Once
  /// `urged`, it makes for the way out of the scene, backwards too.
  void fidget(bool urged);

 private:
  /// It lasts for a scene.
  struct Mood {
    int framesPerTouch = 1;
    bool purposeful = false;  ///< Makes for the next battle, rather than looking around.
    bool reckless = false;    ///< Will give up a battle, or erase the game.
    bool urged = false;       ///< Will also go back, as from a realm with nowhere left to sail.
  };

  bool noticeNewScene();
  void gesture();
  void touch(engine::TouchPhase phase, engine::Point at);
  engine::Point aim();
  std::vector<engine::Rect> waysOnward();
  std::vector<engine::Rect> controls();

  Player& player_;
  Dice& dice_;
  std::function<void()> afterTouch_;
  shell::SceneId scene_ = shell::SceneId::none;
  Mood mood_;
  int restLeft_ = 0;  ///< Frames without a touch.
  engine::Point last_;
  bool dragging_ = false;
};

}  // namespace isles::test
