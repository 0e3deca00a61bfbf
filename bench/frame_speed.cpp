// The logic and draw list of a frame in the heaviest fight, as battle-bench times them, but by a
// plain clock: so the same program runs on the desktop and, built for the browser, under Node.
// Usage: frame-speed [FRAMES]. Prints the milliseconds that a frame took, on average.

#include <chrono>
#include <cstdio>
#include <string>

#include "support/melee.h"

int main(int argc, char** argv) {
  using namespace isles;
  const int frames = argc > 1 ? std::stoi(argv[1]) : 20000;
  test::Player player({.record = test::afterTutorial(), .screen = test::kFullHd});
  test::startMelee(player);
  const auto frame = [&] {
    test::useSkills(player);
    player.run();
    return player.drawList().batches().size();
  };
  // Every skill has fired, and every pose been shown, before the clock starts.
  for (int warm = 0; warm < 600; ++warm) frame();

  std::size_t mostCalls = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int count = 0; count < frames; ++count) mostCalls = std::max(mostCalls, frame());
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%.4f ms a frame over %d frames, at most %zu draw calls\n", took.count() / frames,
              frames, mostCalls);
}
