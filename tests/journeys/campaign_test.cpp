// The whole game, from the first tap to the closing comic.

#include <future>
#include <iostream>

#include <gtest/gtest.h>

#include "journeys/chieftain.h"
#include "support/hints.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::Record;

/// Throws unless a launch would find in this file just the game that was written to it.
void expectToLoad(const std::string& contents) {
  // A folder and a log of its own keep this trial load away from the player's files.
  MemoryFolder folder;
  FakeLog log;
  folder.files["record.json"] = contents;
  const engine::Store::Values values =
      engine::Store(folder, log, "record").load(Record::fromValues);
  // The round trip shows up any value that loading drops or corrects, even when the load itself
  // succeeds.
  if (Record::fromValues(values).toValues() != values) {
    throw std::logic_error("this record loads as another:\n" + contents);
  }
}

class Campaign : public testing::TestWithParam<bool> {};

TEST_P(Campaign, IsWonByTapsAlone) {
  const bool web = GetParam();
  Player player({.screen = web ? k4by3 : k20by9, .web = web, .interstitials = Advert::watched});
  int recordsWritten = 0;
  // Runs within each write, so a record that wouldn't load stops the test at the moment it is
  // stored, not at the next restart.
  player.host.userFiles.onWrite = [&](const std::string& name) {
    if (name != "record.json") return;
    expectToLoad(player.host.userFiles.files.at(name));
    ++recordsWritten;
  };

  // The chieftain needs the home screen, which the tutorial's hints lead to.
  followHints(player);
  Chieftain chieftain(player);
  chieftain.conquer(shell::kIsles);
  EXPECT_TRUE(player.image("bgFinal"));

  player.tap(player.app().centre());
  player.waitFor(shell::SceneId::house);
  // From here on the record has been through the file, so the checks below hold what was stored
  // and not just what was in memory.
  player.crashAndRestart();
  const Record& record = player.record();
  for (int location = 1; location <= shell::kIsles; ++location) {
    EXPECT_TRUE(record.isle(location).captured) << location;
  }
  EXPECT_GT(record.pirateLevel, shell::undeadPirates);
  // What was bought on the way.
  EXPECT_GT(record.maxArmy, Record().maxArmy);
  // Every weapon and every viking must have been upgraded at least once.
  for (const shell::BoatAbyRecord& weapon : record.boatAby) EXPECT_GT(weapon.level, 1);
  for (const shell::HeroRecord& hero : record.hero) EXPECT_GT(hero.level, 1);

  const Chieftain::Log& log = chieftain.log();
  EXPECT_GT(log.riotsQuelled, 0);
  // Odd restarts close the game and even ones kill it, so two are needed for both kinds to have
  // been tried. The crash above isn't in this log.
  EXPECT_GT(log.restarts, 1);
  EXPECT_GT(recordsWritten, log.battles);
  std::cout << player.framesRun() << " frames, " << log.battles << " battles after the tutorial, "
            << log.defeats << " lost, " << log.riotsQuelled << " riots quelled, " << log.restarts
            << " restarts, " << recordsWritten << " records\n";
}

INSTANTIATE_TEST_SUITE_P(Edition, Campaign, testing::Bool(),
                         [](const auto& edition) { return edition.param ? "Web" : "Mobile"; });

/// The frames that it took, and the record at the end.
std::pair<int, Record> outcomeOf(unsigned seed, int islands) {
  Player player({.seed = seed});
  followHints(player);
  // The chieftain draws no random numbers of his own, so the seed is all that can differ between
  // two calls for the same islands.
  Chieftain(player).conquer(islands);
  return {player.framesRun(), player.record()};
}

TEST(Seed, DecidesTheOutcome) {
  // The twin plays on another thread at the same time, so state shared between two players could
  // show up as a difference too.
  auto twin = std::async(std::launch::async, outcomeOf, 7, shell::kIsles);
  const auto outcome = outcomeOf(7, shell::kIsles);
  EXPECT_TRUE(twin.get() == outcome);
  // Three islands are enough to tell two seeds apart, and far quicker than the whole game.
  EXPECT_FALSE(outcomeOf(7, 3) == outcomeOf(8, 3));
}

}  // namespace
}  // namespace isles::test
