// Labels: saving

// Records that other builds of the game wrote: the earlier ones in each layout that the record has
// had, and a later one, with keys that this build does not know.

#include <fstream>
#include <limits>
#include <sstream>

#include <gmock/gmock.h>

#include "shell/calls.h"
#include "support/home.h"

namespace isles::test {
namespace {

using engine::Store;
using shell::Record;

std::string fixture(const std::string& name) {
  std::ifstream file(std::string(ISLES_RECORDS) + '/' + name);
  if (!file) throw std::runtime_error("no fixture " + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The values in a file, as they stand, whatever the game would make of them.
Store::Values valuesOf(const std::string& text) {
  MemoryFolder folder;
  FakeLog log;
  folder.files["record.json"] = text;
  return Store(folder, log, "record").load([](const Store::Values&) {});
}

/// The text that the store writes for these values.
std::string stored(const Store::Values& values) {
  MemoryFolder folder;
  FakeLog log;
  Store(folder, log, "record").flush(values);
  return folder.files.at("record.json");
}

bool damagedCopies(const MemoryFolder& folder) {
  return std::ranges::any_of(folder.files, [](const auto& file) {
    return file.first.find("damaged") != std::string::npos;
  });
}

struct Written {
  const char* file;
  bool game;
};

// Each layout of the record, with what a build of it wrote. The keys have never changed.
constexpr Written kEarlierBuilds[] = {
    // The first: the few ranges that were held were wide, and the record with no game stood
    // archery at its first level, as a new game does.
    {"first_blank.json", false},
    {"first_game.json", true},
    // Each key held to what play can reach.
    {"play_ranges_game.json", true},
    // The ranges worked out from the upgrades' tables, and each stat stopped at the edge of its
    // own: here every stat of one type is bought to the last, and the boat as well.
    {"table_ranges_game.json", true},
    // The boat's first levels taken from its table: the record with no game holds none.
    {"blank.json", false},
    {"erased_game.json", false},
};

TEST(OtherBuilds, EveryRecordThatAnEarlierBuildWroteLoadsAsItWas) {
  for (const auto& [file, game] : kEarlierBuilds) {
    SCOPED_TRACE(file);
    const std::string text = fixture(file);
    MemoryFolder folder;
    FakeLog log;
    folder.files["record.json"] = text;
    Store store(folder, log, "record");
    const Record loaded = Record::stored(store);
    EXPECT_FALSE(damagedCopies(folder));
    if (game) {
      EXPECT_TRUE(loaded.game_ex);
      EXPECT_EQ(loaded.toValues(), valuesOf(text));
    } else {
      EXPECT_EQ(loaded, Record());
    }
  }
}

TEST(OtherBuilds, EachEarlierRecordPlaysOn) {
  for (const auto& [file, game] : kEarlierBuilds) {
    SCOPED_TRACE(file);
    Player player;
    player.host.userFiles.files["record.json"] = fixture(file);
    player.crashAndRestart();
    if (game) {
      goHome(player);
    } else {
      player.tap(shell::calls::kPlay);
      player.waitFor(shell::SceneId::comics);
    }
    player.main().deactivate();
    EXPECT_FALSE(damagedCopies(player.host.userFiles));
    EXPECT_TRUE(player.storedRecord().game_ex);
  }
}

/// Keys that a later build may add, with values of every kind that a key holds.
const std::pair<const char*, double> kLaterKeys[] = {
    {"longship_sails", 3}, {"isle1_1_banner", 0.25}, {"hero_shield_7", -2}, {"zz", 1e300}};

Store::Values withLaterKeys(Store::Values values) {
  for (const auto& [key, value] : kLaterKeys) values[key] = value;
  return values;
}

TEST(OtherBuilds, TheKeysOfALaterBuildAreKeptAndWrittenBackAsTheyWere) {
  Record erased = afterTutorial();
  erased.game_ex = false;
  for (const Record& written : {afterTutorial(), erased, Record()}) {
    const Store::Values values = withLaterKeys(written.toValues());
    const Record loaded = Record::fromValues(values);
    EXPECT_EQ(loaded.toValues(), written.game_ex ? values : withLaterKeys(Record().toValues()));
  }

  // A game that plays on, and is saved.
  Player player;
  const Store::Values later = withLaterKeys(afterTutorial().toValues());
  player.host.userFiles.files["record.json"] = stored(later);
  player.crashAndRestart();
  goHome(player);
  player.record().earn(shell::Resource::gold, 5);
  player.main().deactivate();
  EXPECT_FALSE(damagedCopies(player.host.userFiles));
  Store::Values saved = player.storedValues();
  EXPECT_EQ(saved.at("res1"), later.at("res1") + 5);
  for (const auto& [key, value] : kLaterKeys) EXPECT_EQ(saved.at(key), value) << key;
}

TEST(OtherBuilds, WhatThisBuildKnowsIsCheckedAllTheSame) {
  auto values = withLaterKeys(afterTutorial().toValues());
  values.at("isle3_4_lev") = 6;
  EXPECT_THAT([&] { Record::fromValues(values); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("isle3_4_lev")));
  values = withLaterKeys(afterTutorial().toValues());
  values.erase("hero_hp_6");
  EXPECT_THROW(Record::fromValues(values), std::runtime_error);

  // Nor is a number that no save could write again a key to keep.
  values = withLaterKeys(afterTutorial().toValues());
  values["later"] = std::numeric_limits<double>::infinity();
  EXPECT_THAT([&] { Record::fromValues(values); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("later")));
}

}  // namespace
}  // namespace isles::test
