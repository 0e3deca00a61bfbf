// The whole game on the real host, against its targets. bench/run starts it: see
// docs/performance.md. An argument (launch, scenes or fight) measures that alone; `still` measures
// only the processor time that a second costs on the title, the world map and the heaviest fight.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "crew/calls.h"
#include "host/host.h"
#include "process.h"
#include "realm/calls.h"
#include "shell/calls.h"
#include "support/departure.h"
#include "support/home.h"
#include "support/melee.h"

namespace isles::bench {
namespace {

using shell::SceneId;
using test::Player;
using Clock = std::chrono::steady_clock;

constexpr int kSceneChanges = 200;
constexpr double kFightSeconds = 10;
constexpr double kStillSeconds = 10;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void report(const std::string& what, double value, const char* unit, const char* target = "") {
  std::printf("%-42s %8.1f %-4s %s\n", what.c_str(), value, unit, target);
}

/// Every region is open, and thirty vikings stand on deck.
shell::Record lateGame() {
  shell::Record record = test::afterTutorial();
  record.game_ex = true;
  record.horn = false;
  record.pirateRegion = 0;
  record.pirateTime = test::FakeClock().wallTime();
  record.earn(shell::Resource::food, 1'000'000);
  for (shell::RegionRecord& region : record.region) region.open = true;
  test::putCrewOnDeck(record, shell::kDeckSlots, 1, 1'000'000);
  test::armBoat(record, 99);
  return record;
}

/// Goes round all the scenes by taps, and times each change from the tap until the new scene has
/// been shown.
class Tour {
 public:
  explicit Tour(Player& player) : player_(player) {}

  /// From the title to a battle in the region, and back.
  void lap(int region) {
    player_.record() = lateGame();
    player_.app().handover = {};
    time("title to home", [&] { test::goHome(player_); });
    visit(realm::calls::kUpgV, "viking upgrades");
    visit(realm::calls::kUpgB, "boat upgrades");
    time("map to region", [&] { test::openRegion(player_, region); });
    sail(region);
    player_.tap(crew::calls::kBack);
    time(
        "home to title", [&] { player_.tap(crew::calls::kBack); }, SceneId::menu);
    if (region == 1) watchComic();
  }

  int changes() const { return changes_; }

  /// The slowest time of each change.
  void print() {
    for (auto& [change, times] : times_) {
      std::ranges::sort(times);
      std::printf("%-42s %8.1f ms   at most 250 (median %.0f of %zu)\n", change.c_str(),
                  1000 * times.back(), 1000 * times[times.size() / 2], times.size());
    }
  }

 private:
  void visit(shell::CallName button, const std::string& screen) {
    time("map to " + screen, [&] { player_.tap(button); });
    time(screen + " to map", [&] { player_.tap(crew::calls::kBack); });
  }

  /// To the region's boss if it has one, as those battles have the most to load.
  void sail(int region) {
    int slot = shell::kIslesPerRegion;
    while (slot > 1 && shell::locBosses(shell::locationOf(region, slot)) == 0) --slot;
    test::tapPort(player_, slot);
    time(
        "region to departure", [&] { test::tapPort(player_, slot); }, SceneId::boat);
    time(
        "departure to battle", [&] { test::setSail(player_); }, SceneId::game);
    time("battle to home", [&] { test::giveUp(player_); });
    player_.runUntil([&] { return !test::house(player_).busy(); });
    if (test::house(player_).week().dayInfo()) player_.tap(player_.app().centre());
  }

  void watchComic() {
    player_.record().game_ex = false;
    time(
        "title to comic", [&] { player_.tap(shell::calls::kPlay); }, SceneId::comics);
    time("comic to home", [&] { player_.tap(player_.app().centre()); });
    player_.jumpTo(SceneId::menu);
  }

  void time(const std::string& change, const std::function<void()>& act,
            SceneId expected = SceneId::house) {
    const auto start = Clock::now();
    act();
    // A scene may open a turn or two after its tap, as the battle does after the fare's save.
    const auto arrived = [&] {
      return player_.app().sceneId() == expected && !player_.main().context()->assets.loading();
    };
    for (int frame = 0; frame < engine::kFramesPerSecond * 10 && !arrived(); ++frame) player_.run();
    player_.run();  // Some screens are only built in the frame after their pictures have come.
    times_[change].push_back(secondsSince(start));
    ++changes_;
    if (player_.app().sceneId() != expected) {
      throw std::logic_error("the tour has lost its way from " + change);
    }
    player_.run(6);
  }

  Player& player_;
  std::map<std::string, std::vector<double>> times_;
  int changes_ = 0;
};

void reportMemory(const std::string& when) {
  report("memory on the title, " + when, residentMegabytes(), "MB", "no growth");
  report("  of which allocated and in use", heapMegabytes(), "MB");
}

void measureSceneChanges(Player& player) {
  Tour tour(player);
  const auto round = [&] {
    for (int region = 1; region <= shell::kRegions; ++region) tour.lap(region);
    player.run(engine::kFramesPerSecond);  // The title's music is still being decoded.
  };
  round();
  reportMemory("all scenes seen");
  const int warmUp = tour.changes();
  while (tour.changes() - warmUp < kSceneChanges) round();
  reportMemory(std::to_string(tour.changes() - warmUp) + " changes later");
  tour.print();
}

void measureFight(Player& player) {
  player.record() = test::afterTutorial();
  test::startMelee(player);

  std::vector<double> frames;
  const auto start = Clock::now();
  const double processorAtStart = processorSeconds();
  while (secondsSince(start) < kFightSeconds) {
    const auto before = Clock::now();
    test::useSkills(player);
    player.run();
    frames.push_back(secondsSince(before));
  }
  const double seconds = secondsSince(start);
  std::ranges::sort(frames);
  report("the heaviest fight", static_cast<double>(frames.size()) / seconds, "fps", "60");
  report("  99 of 100 frames come within", 1000 * frames[frames.size() * 99 / 100], "ms");
  report("  processor time of a frame, all threads",
         1000 * (processorSeconds() - processorAtStart) / static_cast<double>(frames.size()), "ms");
}

/// The processor time of all threads over a few seconds of play, of a second and of a turn: a
/// turn is one call of the loop, which runs the frames that are due and presents what changed.
void measureProcessor(Player& player, const std::string& what, const std::function<void()>& turn) {
  player.run(engine::kFramesPerSecond);  // Whatever was still settling has settled.
  const auto start = Clock::now();
  const double processorAtStart = processorSeconds();
  const int presentedAtStart = player.presented();
  const int steppedAtStart = player.stepped();
  int turns = 0;
  while (secondsSince(start) < kStillSeconds) {
    turn();
    player.run();
    ++turns;
  }
  const double seconds = secondsSince(start);
  const double processor = processorSeconds() - processorAtStart;
  report(what + ", processor time a second", 1000 * processor / seconds, "ms");
  report("  of a turn", 1000 * processor / turns, "ms");
  report("  turns a second", turns / seconds, "");
  report("  frames of logic a second", (player.stepped() - steppedAtStart) / seconds, "", "60");
  report("  frames presented a second", (player.presented() - presentedAtStart) / seconds, "");
}

void measureStill(Player& player) {
  player.record() = test::afterTutorial();
  player.app().handover = {};
  player.jumpTo(SceneId::menu);
  measureProcessor(player, "the still title", [] {});
  test::goHome(player);
  player.runUntil([&] { return !test::house(player).busy(); });
  measureProcessor(player, "the still world map", [] {});
  player.jumpTo(SceneId::menu);
  test::startMelee(player);
  measureProcessor(player, "the heaviest fight", [&] { test::useSkills(player); });
}

}  // namespace
}  // namespace isles::bench

int main(int argc, char** argv) {
  using namespace isles;
  using namespace isles::bench;
  const std::string only = argc > 1 ? argv[1] : "";
  try {
    host::Host host({.size = test::kFullHd}, test::appDir(), host::userDataDirectory());
    Player player({.realHost = &host});
    if (only == "still") {
      measureStill(player);
      return 0;
    }
    report("launch to title", 1000 * secondsSinceLaunch(), "ms", "at most 600");
    if (only.empty() || only == "scenes") measureSceneChanges(player);
    if (only.empty() || only == "fight") measureFight(player);
    if (only != "launch") report("peak memory", peakMegabytes(), "MB", "under 400");
    return 0;
  } catch (const std::exception& error) {
    host::report(error.what());
    return 1;
  }
}
