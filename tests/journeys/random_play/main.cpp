// Plays the game at random, on a device that misbehaves, and stops at the first thing that goes
// wrong. See docs/random-play.md.

#include <charconv>
#include <iostream>
#include <optional>
#include <span>

#include "journeys/random_play/desktop/two_windows.h"
#include "journeys/random_play/fingers.h"
#include "journeys/random_play/inspector.h"
#include "journeys/random_play/mishaps.h"
#include "journeys/random_play/saved_games.h"
#include "journeys/random_play/sights.h"

namespace isles::test {
namespace {

constexpr const char* kUsage =
    "usage: random-play [--seed FIRST] [--games COUNT] [--frames EACH] [--edges 1] [--windows 1]";
constexpr int kFramesPerLook = 20;

struct Options {
  int seed = 1;
  int games = 1;
  int frames = 100'000;
  int edges = 0;    ///< Starts from saved games at the edges of what the load takes.
  int windows = 0;  ///< Shows every frame on two windows off screen (`TwoWindows`).
};

Options parseOptions(std::span<char*> arguments) {
  Options options;
  const std::map<std::string_view, int*> numbers{{"--seed", &options.seed},
                                                 {"--games", &options.games},
                                                 {"--frames", &options.frames},
                                                 {"--edges", &options.edges},
                                                 {"--windows", &options.windows}};
  for (; !arguments.empty(); arguments = arguments.subspan(2)) {
    const auto number = numbers.find(arguments[0]);
    if (number == numbers.end() || arguments.size() < 2) throw std::invalid_argument(kUsage);
    const std::string_view text = arguments[1];
    const auto [end, error] = std::from_chars(text.begin(), text.end(), *number->second);
    if (error != std::errc() || end != text.end()) throw std::invalid_argument(kUsage);
  }
  return options;
}

/// Any 18 seeds in a row cover each start on each screen in each edition.
Setup setupOf(unsigned seed, bool edges, Dice& dice) {
  Setup setup{.screen = std::array{k4by3, k16by9, k20by9}.at(seed / 3 % 3),
              .web = seed / 9 % 2 == 1,
              .seed = seed,
              .interstitials = Advert::manual};
  if (seed % 3 == 1) setup.record = middleGame(dice);
  if (seed % 3 == 2) setup.record = lateGame(dice);
  if (edges) setup.record = atTheEdges(setup.record.value_or(afterTutorial()), dice);
  return setup;
}

/// Plays on past `frames` until the scene has been left, or a dead end could go unnoticed. Returns
/// the frames that were played.
int play(unsigned seed, const Options& options, Sights& sights) {
  const int frames = options.frames;
  Dice dice(seed);
  Player player(setupOf(seed, options.edges != 0, dice));
  Inspector inspector(player, options.edges != 0);
  Mishaps mishaps(player, dice);
  Fingers fingers(player, dice, [&] { inspector.afterTouch(); });
  std::optional<TwoWindows> windows;
  if (options.windows != 0) windows.emplace(player);
  for (int frame = 1;; ++frame) {
    try {
      fingers.fidget(inspector.suspicious());
      mishaps.strike(frame < frames && !inspector.suspicious());
      player.run();
      inspector.afterFrame();
      if (windows) windows->afterFrame();
      if (frame % kFramesPerLook == 0) {
        sights.lookAround(player);
        if (windows) windows->compare();
      }
      if (frame >= frames && inspector.sceneJustChanged()) {
        if (windows) {
          windows->compare();
          std::cout << "Both windows show the same picture; one presented " << windows->presented()
                    << " of " << windows->shown() << " frames.\n";
        }
        return frame;
      }
    } catch (const std::exception& error) {
      const std::string picture = "random-play-" + std::to_string(seed) + ".png";
      std::cerr << "In frame " << frame << ": " << error.what() << '\n';
      player.screenshot(picture);
      throw std::runtime_error("The screen is in " + picture + ". The command above repeats this.");
    }
  }
}

void run(const Options& options) {
  Sights sights;
  long long played = 0;
  for (int game = 0; game < options.games; ++game) {
    // Said beforehand, since a sanitizer leaves no time for last words.
    const unsigned seed = options.seed + game;
    std::cout << "random-play --seed " << seed << " --frames " << options.frames
              << (options.edges != 0 ? " --edges 1" : "")
              << (options.windows != 0 ? " --windows 1" : "") << std::endl;
    played += play(seed, options, sights);
  }
  std::cout << "No fault in " << played << " frames. Visits:\n";
  sights.print(std::cout);
}

}  // namespace
}  // namespace isles::test

int main(int argc, char** argv) {
  try {
    isles::test::run(isles::test::parseOptions({argv + 1, argv + argc}));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
