// Labels: saving

// Records that other builds of the game wrote: the earlier ones in each layout that the record has
// had, and a later one, with keys that this build does not know.

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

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

/// Keys that a later build may add, with values of every JSON type.
const nlohmann::json kLaterKeys = nlohmann::json::parse(R"({
  "longship_sails": 3, "isle1_1_banner": 0.25, "hero_shield_7": -2, "zz": 1e300,
  "fleet_size": 12345678901234567890, "banner": "Hrafn \u00de", "saga_read": true, "lost": false,
  "nothing": null, "crews": [1, {"a": null}, []], "trade": {"route": [2, 3], "open": {}}})");

/// The text of a later build's file that holds this record.
std::string withLaterKeys(const Record& record) {
  auto json = nlohmann::json::parse(stored(record.toValues()));
  json.update(kLaterKeys);
  return json.dump(1);
}

/// Each of the later build's keys, as it stands in the stored record.
void expectLaterKeys(const MemoryFolder& folder) {
  const auto stored = nlohmann::json::parse(folder.files.at("record.json"));
  for (const auto& [key, value] : kLaterKeys.items()) EXPECT_EQ(stored.at(key), value) << key;
}

TEST(OtherBuilds, TheKeysOfALaterBuildAreKeptAndWrittenBackAsTheyWere) {
  // A game that plays on, and is saved.
  Player player;
  const Record later = afterTutorial();
  player.host.userFiles.files["record.json"] = withLaterKeys(later);
  player.crashAndRestart();
  goHome(player);
  player.record().earn(shell::Resource::gold, 5);
  player.main().deactivate();
  EXPECT_FALSE(damagedCopies(player.host.userFiles));
  EXPECT_EQ(player.storedRecord().amount(shell::Resource::gold),
            later.amount(shell::Resource::gold) + 5);
  expectLaterKeys(player.host.userFiles);
}

TEST(OtherBuilds, ANewGameKeepsTheKeysOfALaterBuild) {
  // A game that was erased, one left in its tutorial, and none.
  Record erased = afterTutorial();
  erased.game_ex = false;
  for (const Record& written : {erased, Record::newGame(0), Record()}) {
    Player player;
    player.host.userFiles.files["record.json"] = withLaterKeys(written);
    player.crashAndRestart();
    player.tap(shell::calls::kPlay);
    player.waitFor(shell::SceneId::comics);
    player.main().deactivate();
    EXPECT_FALSE(damagedCopies(player.host.userFiles));
    EXPECT_EQ(player.storedRecord(), player.record());
    expectLaterKeys(player.host.userFiles);
  }
}

TEST(OtherBuilds, WhatThisBuildKnowsIsCheckedAllTheSame) {
  auto values = afterTutorial().toValues();
  values.insert({"longship_sails", 3});
  values.at("isle3_4_lev") = 6;
  EXPECT_THAT([&] { Record::fromValues(values); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("isle3_4_lev")));
  values = afterTutorial().toValues();
  values.insert({"longship_sails", 3});
  values.erase("hero_hp_6");
  EXPECT_THROW(Record::fromValues(values), std::runtime_error);

  // Nor does a key of this build's hold anything but a number.
  for (const char* other : {R"("5")", "[5]", "true", "null", "{}"}) {
    auto json = nlohmann::json::parse(withLaterKeys(afterTutorial()));
    json["res1"] = nlohmann::json::parse(other);
    MemoryFolder folder;
    FakeLog log;
    log.expectWarnings = true;
    folder.files["record.json"] = json.dump();
    Store store(folder, log, "record");
    EXPECT_EQ(Record::stored(store), Record()) << other;
    EXPECT_THAT(log.warnings,
                testing::ElementsAre(testing::HasSubstr("res1 is missing or no number")));
  }
}

}  // namespace
}  // namespace isles::test
