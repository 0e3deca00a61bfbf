// The web edition's start in the browser. The page's script calls main once the program has
// loaded; it returns at once, and the page runs the game from then on.

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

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

/// For the page: whether a scene has opened and every sound has come since, which a player
/// otherwise only hears as music that starts late.
extern "C" EMSCRIPTEN_KEEPALIVE int isles_sounds_loaded() {
  const shell::App* app = running ? running->game->app() : nullptr;
  if (!app || app->sceneId() == shell::SceneId::none) return 0;
  return running->game->context()->sounds.allLoaded() ? 1 : 0;
}

namespace {

void forEachShown(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
  if (!node.visible || node.alpha <= 0) return;
  visit(node);
  if (const auto* container = dynamic_cast<const engine::Container*>(&node)) {
    for (const auto& child : container->children()) forEachShown(*child, visit);
  }
}

/// Where the hand of the hint that is up points, on the stage.
std::optional<engine::Point> fingertip(const shell::App& app) {
  if (const auto* boat = dynamic_cast<const crew::Boat*>(app.scene())) {
    return boat->tutorial() ? boat->tutorial()->fingertip() : std::nullopt;
  }
  std::optional<engine::Point> tip;
  forEachShown(app, [&](const engine::Node& node) {
    if (const auto* hint = dynamic_cast<const shell::Tutorial*>(&node)) tip = hint->fingertip();
  });
  return tip;
}

}  // namespace

/// For the page's bench, which plays the tutorial as a new player does, by the pointing hand: where
/// its fingertip is on the stage, x for `axis` 0 and y for 1, or NaN while no hint is up.
extern "C" EMSCRIPTEN_KEEPALIVE double isles_hint(int axis) {
  const shell::App* app = running ? running->game->app() : nullptr;
  const std::optional<engine::Point> tip = app ? fingertip(*app) : std::nullopt;
  if (!tip) return std::nan("");
  return axis == 0 ? tip->x : tip->y;
}

/// For the same: the scene that is up (0 for none, then the title, the comic, the home, the
/// departure and the battle), and ten more while it waits for pictures of its own.
extern "C" EMSCRIPTEN_KEEPALIVE int isles_scene() {
  shell::App* app = running ? running->game->app() : nullptr;
  if (!app) return 0;
  const bool waiting =
      running->game->context()->assets.loading() || app->sceneAssets().loadRegionMode();
  return static_cast<int>(app->sceneId()) + (waiting ? 10 : 0);
}

int main() {
  try {
    running = new Running(host::Options{});
    running->loop.begin();
    host::handToPage(running->loop);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    host::showFailure(error.what());
    return EXIT_FAILURE;
  }
}
