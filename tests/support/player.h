#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/draw_list.h"
#include "shell/call_name.h"
#include "shell/main_entry.h"
#include "support/test_host.h"

namespace isles::host {
class Host;
class MainLoop;
class Snapshot;
}  // namespace isles::host

namespace isles::test {

/// A new game with the tutorial behind it, and nothing else achieved.
shell::Record afterTutorial();

struct Setup {
  std::optional<shell::Record> record;  ///< The saved game.
  engine::Size screen = k16by9;
  bool web = false;
  /// Every sound stays on its way until the test delivers them (`host.mixer`).
  bool soundsHeld = false;
  /// What is fetched once the title has opened stays on its way until the test delivers it
  /// (`host.files`).
  bool filesHeld = false;
  unsigned seed = 1;
  /// Off by default, so that they don't get in the way of tests about other things.
  Advert interstitials = Advert::unsupported;
  /// Gives the screen, the speaker and the disk in place of the test host. The game is then played
  /// in real time, and each of the player's frames is one that is shown.
  host::Host* realHost = nullptr;
  /// With a real host, its own adverts in place of the test's.
  bool hostAdverts = false;
  /// Starts at the game's first frame, not at the title.
  bool fromTheFirstFrame = false;
};

/// Runs the real game on a test host, and sees and taps it as a player would. It starts on the
/// title screen. Whatever it cannot do throws, which fails the test.
class Player {
 public:
  explicit Player(const Setup& setup = {});
  ~Player();

  shell::Main& main() { return *main_; }
  shell::App& app() { return *main_->app(); }
  shell::Record& record() { return app().record(); }
  /// The record as the next launch would find it.
  shell::Record storedRecord();
  /// The same, as it is stored.
  engine::Store::Values storedValues();

  /// Each frame is a turn of the host of its own, as on a display that shows every frame.
  void run(int frames = 1);
  /// Over all launches.
  int framesRun() const { return framesRun_; }
  /// With a real host, the frames of this launch that its loop presented, and those of logic that
  /// it ran.
  int presented() const;
  int stepped() const;
  /// Returns the number of frames that it took.
  int runUntil(const std::function<bool()>& done, int limit = 3600);
  void waitFor(shell::SceneId scene, int limit = 3600);

  /// Taps take no frames.
  void press(engine::Point at);
  void release(engine::Point at);
  void tap(engine::Point at);
  void tap(const engine::Node& node) { tap(node.stageBounds().centre()); }
  /// Taps the topmost visible button with this call name.
  void tap(shell::CallName callName);
  /// Taps the topmost visible image of this picture.
  void tapImage(std::string_view picture);

  /// Leaves the current scene by no door of the game's, and opens another with all that it needs
  /// loaded. Set `app().handover` first.
  void jumpTo(shell::SceneId scene);
  /// Closes the game and launches it again, as far as the title.
  void restart();
  /// The same, with no chance for the game to save.
  void crashAndRestart();

  /// The nodes of a type that can be seen, lowest first.
  template <class T>
  std::vector<T*> visible() {
    std::vector<T*> found;
    forEachVisible(app(), [&](engine::Node& node) {
      if (auto* match = dynamic_cast<T*>(&node)) found.push_back(match);
    });
    return found;
  }
  /// Each gives the topmost visible match, or null.
  shell::Any_button* button(shell::CallName callName);
  engine::Image* image(std::string_view picture);
  engine::TextField* text(std::string_view whole);
  std::vector<std::string> texts();

  /// The frame as the host would get it, at the screen's size.
  const engine::DrawList& drawList();
  /// Draws the frame with the real renderer.
  void screenshot(const std::filesystem::path& png);

  TestHost host;

 private:
  void launch();
  static void forEachVisible(engine::Node& node, const std::function<void(engine::Node&)>& visit);

  isles::host::Host* realHost_;
  engine::Device device_;
  shell::Settings settings_;
  std::unique_ptr<shell::Main> main_;
  std::unique_ptr<isles::host::MainLoop> realLoop_;
  int framesRun_ = 0;
  engine::DrawList drawList_;
  /// Shared, so that only the desktop's screenshot() needs to know how one is made and ended.
  std::shared_ptr<isles::host::Snapshot> snapshot_;
};

}  // namespace isles::test
