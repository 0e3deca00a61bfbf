// The web edition's start in the browser. The page's script calls main once the program has
// loaded; it returns at once, and the page runs the game from then on.

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <emscripten.h>

#include "crew/boat.h"
#include "crew/boat_tutorial.h"
#include "game/game.h"
#include "host/browser/page_loop.h"
#include "host/host.h"
#include "shell/tutorial.h"

namespace {

using namespace isles;

/// Where the page puts the application's files, and the prefix of the record's keys in the page's
/// storage.
constexpr const char* kAppDir = "/app";
constexpr const char* kUserDir = "ninety-isles";

/// All that the page keeps running. It is never destroyed: the page ends with the tab.
struct Running {
  explicit Running(const host::Options& options)
      : host(options, kAppDir, kUserDir), game(game::makeGame(host.device())) {}

  host::Host host;
  std::unique_ptr<shell::Main> game;
  host::MainLoop loop = host.loop(*game);
};

Running* running = nullptr;

}  // namespace

extern "C" {
/// For whoever plays the page as a player would, such as its test and the bench of the first
/// visits: what the game shows, on the page's timeline each time that it changes (page_marks.js).
/// The scene that is up, as `SceneId` numbers it, and whether it waits for pictures of its own.
void isles_scene_shown(int scene, int waiting);
/// Where the fingertip of the pointing hand is on the stage, or with `shown` 0 that no hint is up.
void isles_hint_shown(int shown, double x, double y);
/// Whether a scene has opened and every sound has come since, which a player otherwise only hears
/// as music that starts late.
void isles_sounds_shown(int loaded);
}

namespace {

void forEachShown(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
  if (!node.visible || node.alpha <= 0) return;
  visit(node);
  if (const auto* container = dynamic_cast<const engine::Container*>(&node)) {
    for (const auto& child : container->children()) forEachShown(*child, visit);
  }
}

/// Whether the node is on the stage and shown, as are all that hold it.
bool shownIn(const engine::Node& root, const engine::Node& node) {
  for (const engine::Node* at = &node; at; at = at->parent()) {
    if (!at->visible || at->alpha <= 0) return false;
    if (at == &root) return true;
  }
  return false;
}

/// Where the hand of the hint that is up points, on the stage. Passes look for it after every
/// frame: the whole stage is walked only while more than one hint exists, as in a fight the walk
/// alone costs a tenth of a millisecond a frame.
std::optional<engine::Point> fingertip(const shell::App& app) {
  if (const auto* boat = dynamic_cast<const crew::Boat*>(app.scene())) {
    return boat->tutorial() ? boat->tutorial()->fingertip() : std::nullopt;
  }
  const std::vector<const shell::Tutorial*>& hints = shell::Tutorial::existing();
  if (hints.empty()) return std::nullopt;
  if (hints.size() == 1) {
    const shell::Tutorial& hint = *hints.front();
    return shownIn(app, hint) ? std::optional(hint.fingertip()) : std::nullopt;
  }
  std::optional<engine::Point> tip;
  forEachShown(app, [&](const engine::Node& node) {
    if (const auto* hint = dynamic_cast<const shell::Tutorial*>(&node)) tip = hint->fingertip();
  });
  return tip;
}

/// Tells the page what has changed of what the game shows since it was last told: after each of
/// the page loop's passes.
void tellPage() {
  struct Told {
    int scene = 0;
    bool waiting = false;
    std::optional<engine::Point> tip;
    bool soundsLoaded = false;
  };
  static Told told;
  shell::App* app = running->game->app();
  if (!app) return;
  const shell::Context& context = *running->game->context();
  const Told now{
      .scene = static_cast<int>(app->sceneId()),
      .waiting = context.assets.loading() || app->sceneAssets().loadRegionMode(),
      .tip = fingertip(*app),
      .soundsLoaded = app->sceneId() != shell::SceneId::none && context.sounds.allLoaded(),
  };
  if (now.scene != told.scene || now.waiting != told.waiting) {
    isles_scene_shown(now.scene, now.waiting ? 1 : 0);
  }
  if (now.tip != told.tip) {
    isles_hint_shown(now.tip ? 1 : 0, now.tip ? now.tip->x : 0, now.tip ? now.tip->y : 0);
  }
  if (now.soundsLoaded != told.soundsLoaded) isles_sounds_shown(now.soundsLoaded ? 1 : 0);
  told = now;
}

}  // namespace

int main() {
  try {
    running = new Running(host::Options{});
    running->loop.begin();
    host::handToPage(running->loop, tellPage);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    host::showFailure(error.what());
    return EXIT_FAILURE;
  }
}
