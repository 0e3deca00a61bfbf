// The web edition's start in the browser. The page's script calls main once the program has
// loaded; it returns at once, and the page runs the game from then on.

#include <cstdlib>
#include <exception>
#include <memory>

#include <emscripten.h>

#include "game/game.h"
#include "host/browser/page_loop.h"
#include "host/host.h"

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
