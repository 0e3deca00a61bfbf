/*
 * Runs the game as a desktop program: main parses the command line, then prints the usage or plays
 * until the host's run returns. Exceptions end in main, which reports them and picks the exit
 * code.
 */
#include <cstdlib>
#include <exception>
#include <iostream>
#include <span>

#include "game/game.h"
#include "host/folders.h"
#include "host/host.h"

namespace {

using namespace isles;

constexpr int kBadUsage = 2;

void play(const host::Options& options) {
  host::catchQuitSignals();
  host::Host host(options, host::programDirectory(), host::userDataDirectory(),
                  game::interstitialCards());
  // Declared after the host so that it is destroyed first, as it is built on the host's device.
  const auto game = game::makeGame(host.device());
  host.run(*game);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const host::Options options = host::parseOptions(std::span(argv, argc).subspan(1));
    if (options.help) {
      std::cout << host::kUsage;
    } else {
      play(options);
    }
    return EXIT_SUCCESS;
  } catch (const host::UsageError& error) {
    host::report(error.what());
    return kBadUsage;
  } catch (const std::exception& error) {
    host::reportFatal(error.what());
    return EXIT_FAILURE;
  }
}
