#pragma once

#include "support/player.h"

namespace isles::test {

/// Watches a game for whatever must never happen, and throws when it does. A missing picture and
/// the playing of a sound that isn't loaded throw by themselves.
class Inspector {
 public:
  explicit Inspector(Player& player) : player_(player) {}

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
  shell::Record record_;
  std::map<std::string, std::string> storedFiles_;
  shell::SceneId scene_ = shell::SceneId::none;
  int framesInScene_ = 0;
};

}  // namespace isles::test
