#pragma once

#include "journeys/random_play/invariants.h"
#include "support/player.h"

namespace isles::test {

/// Watches a game for whatever must never happen, and throws when it does. A missing picture and
/// the playing of a sound that isn't loaded throw by themselves.
class Inspector {
 public:
  /// A game that starts from a record at the edges is held to less than one played from its start.
  Inspector(Player& player, bool fromEdges)
      : player_(player), check_(fromEdges ? checkLoadsAgain : checkInvariants) {}

  void afterFrame();
  void afterTouch();
  /// The scene has been up for so long that the game must go on until it has been left.
  bool suspicious() const;
  bool sceneJustChanged() const { return framesInScene_ == 0; }

 private:
  void checkProgress();
  void checkRecord();
  void checkStoredRecord();
  void checkSoundFiles();
  void checkDrawing();

  Player& player_;
  void (*check_)(const shell::Record&);
  shell::Record record_;
  std::map<std::string, std::string> storedFiles_;
  shell::SceneId scene_ = shell::SceneId::none;
  int framesInScene_ = 0;
};

}  // namespace isles::test
