#pragma once

#include "shell/data_f.h"

namespace isles::shell {

/// Of the words that stand on black.
constexpr engine::Colour kSand = 0xE5CF93;

/// Covers the stage, and takes its touches, while atlases load. It starts hidden.
class Loader : public DataF {
 public:
  explicit Loader(App& app);

  /// Opaque and with a percentage, between scenes.
  void showFull();
  /// See-through and wordless, over a scene.
  void showVeil();
  void hide() { visible = false; }
  void setProgress(double ratio);

 private:
  engine::Container* texts_;
  engine::TextField* n_tx;
};

/// Covers the stage while the game waits for an advert. It starts hidden.
class WaitScreen : public DataF {
 public:
  explicit WaitScreen(App& app);

  void playAll();
  void stopAll();

 private:
  engine::Clip* glow_;
};

}  // namespace isles::shell
