#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/signal.h"
#include "shell/data_f.h"

namespace isles::shell {

/// Of the words that stand on black.
constexpr engine::Colour kSand = 0xE5CF93;

/// Covers the stage, and takes its touches, while atlases load. It starts hidden. Where the
/// percentage stands still for a few seconds, it says that the connection is slow: a file on its
/// way shows no other sign of life. Not while the device waits for the network, which it says.
class Loader : public DataF {
 public:
  /// What a load waits for, which its words say. The percentage counts atlases either way.
  enum class Awaits {
    scene,
    pictures,  ///< Pictures alone, so few that the percentage may stand still throughout.
  };

  explicit Loader(App& app);

  /// Opaque and with a percentage, between scenes; only once the load has lasted `afterFrames`.
  void showFull(int afterFrames = 0, Awaits awaits = Awaits::scene);
  /// See-through and wordless, over a scene.
  void showVeil();
  void hide();
  void setProgress(double ratio);
  /// Runs `then` at once, unless the loader is showing for the first time and has not yet been
  /// drawn: then once it has, so that the game's start shows it before the title however soon
  /// the title's pictures are in.
  void onceDrawn(std::function<void()> then);

 private:
  void wait_f();
  void say();

  engine::Container* texts_;
  engine::TextField* title_tx;
  engine::TextField* n_tx;
  engine::FrameHandler waiting_;
  int framesStill_ = 0;
  int slowFrom_ = 0;      ///< The frame of standing still from which a slow line is blamed.
  int framesHidden_ = 0;  ///< Until it shows.
  Awaits awaits_ = Awaits::scene;
  bool offline_ = false;
  std::optional<int> firstShownIn_;  ///< The turn in which it first showed.
  std::function<void()> afterDrawn_;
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

/// Says across the top of the stage, for a few seconds each, that the game could not be saved, and
/// what became of the player's files. Play goes on beneath it, and the next save tries again. The
/// seconds run only while a screen is open, so that a word said while the game loads waits for the
/// player to see it.
class SaveNotice : public DataF {
 public:
  explicit SaveNotice(App& app);

  /// After every save, with why it failed or nothing, and what the store has to tell. Each failure
  /// is said, however often it has been already, and then the first save that works again.
  void afterSave(const std::string& failure, const std::vector<std::string>& notices);
  /// Each in turn, after those said before.
  void tell(const std::vector<std::string>& notices);
  /// What it shows now; empty while it is hidden.
  std::string shown() const;

 private:
  void say(const std::string& words);
  void sayNow(const std::string& words);
  void showNext();
  void count_f();

  engine::TextField* line_;
  engine::FrameHandler counter_;
  std::deque<std::string> waiting_;
  bool showingSave_ = false;  ///< It shows how the last save went.
  bool failing_ = false;
  int frames_ = 0;
};

}  // namespace isles::shell
