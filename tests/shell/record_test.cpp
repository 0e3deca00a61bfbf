// Labels: saving

#include <numeric>

#include <gmock/gmock.h>

#include "shell/calls.h"
#include "shell/tuto_step.h"
#include "support/home.h"

namespace isles::test {
namespace {

using shell::Record;
using shell::Resource;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// What the window says of failed saves.
std::vector<std::string> notices(Player& player) {
  // Keeps just the texts that open with one of the two phrases about saving, in the order of
  // texts(), so whatever else stands on the screen cannot upset a test that counts notices.
  std::vector<std::string> found;
  for (std::string& text : player.texts()) {
    if (text.starts_with("The game could not be saved") || text.starts_with("The game is saved")) {
      found.push_back(std::move(text));
    }
  }
  return found;
}

/// Earns a coin, and has the game saved as it goes to the background and back.
void earnAndSave(Player& player) {
  // One coin a call makes the stored gold a counter: it tells how many calls the last save that
  // worked has taken in. The save itself comes from deactivate(), and the run after activate()
  // gives the window a chance to show what came of it.
  player.record().earn(Resource::gold, 1);
  player.main().deactivate();
  player.main().activate();
  player.run();
}

TEST(Record, ANewGameIsStoredUnderItsEstablishedKeys) {
  const auto values = Record::newGame(1234.5).toValues();
  // These names are what saved files hold, so renaming one would lose that value in the games
  // already stored. The starting time has a fraction, 1234.5, and must come back whole in
  // region_time_3 and pirateTime.
  const std::pair<const char*, double> expected[] = {{"game_ex", 1},
                                                     {"res1", 0},
                                                     {"res3", 50},
                                                     {"maxArmy", 5},
                                                     {"horn", 1},
                                                     {"aby5_time", 1400},
                                                     {"hero_icon_4price_2", 18},
                                                     {"hero_icon_7level_6", 1},
                                                     {"hero_abyPower_4", 1.8},
                                                     {"viking6_gold", 0},
                                                     {"boatAby1", 1},
                                                     {"boatAby2_power", 12},
                                                     {"boatAby3_time", 2400},
                                                     {"boatLevelOf_4", 1},
                                                     {"region_1", 1},
                                                     {"region_2", 0},
                                                     {"region_taxTime9", 440},
                                                     {"region_time_3", 1234.5},
                                                     {"region_riot_level_9", 1},
                                                     {"isle9_10_sort", 1},
                                                     {"prize_9_5", 0},
                                                     {"dayBonus21", 1},
                                                     {"slot_viking_30", 0},
                                                     {"pirateRegion", 1},
                                                     {"pirateTime", 1234.5}};
  // A superset is enough: the list is a sample, and the record may hold further keys without
  // failing here.
  EXPECT_THAT(values, testing::IsSupersetOf(
                          std::map<std::string, double>(std::begin(expected), std::end(expected))));
}

TEST(Record, SurvivesClosingAndTheBackground) {
  Player player({.record = afterTutorial()});
  // Ten islands go to a region, so location 37 is the seventh of region 4: 36 / 10 + 1 = 4 and 36
  // % 10 + 1 = 7. Its sort is therefore stored as isle4_7_sort, where food is written as 3.
  capture(player.record(), 37);
  player.record().isle(37) = {true, 5, Resource::food, true};
  // The scaled price need not be a whole number, and records are compared for equality after the
  // restart, so it has to be stored without rounding.
  player.record().hero[2].icon_price[3] *= 1.14;
  const Record played = player.record();
  player.restart();
  EXPECT_EQ(player.record(), played);
  EXPECT_EQ(played.toValues().at("isle4_7_sort"), 3);

  player.record().earn(Resource::runes, 9);
  player.main().deactivate();
  // The crash comes after deactivate(), so the nine runes can come back only from the save made on
  // going to the background.
  player.crashAndRestart();
  EXPECT_EQ(player.record().amount(Resource::runes), 9);
}

TEST(Record, EveryFailedSaveIsSaidInTheWindowAndSoIsTheNextThatWorks) {
  Player player({.record = afterTutorial()});
  player.host.log.expectWarnings = true;
  // A reference into the folder, so that setting the text makes later writes fail with that cause
  // and clearing it lets them work again.
  std::string& failure = player.host.userFiles.failure;
  const int gold = player.record().amount(Resource::gold);
  const auto oneLine = [&](const std::string& words) {
    const auto said = notices(player);
    // ElementsAre asks for exactly one notice. On a mismatch the assertion leaves the lambda, so
    // said[0] is never read from an empty list.
    ASSERT_THAT(said, ElementsAre(HasSubstr(words)));
    EXPECT_EQ(player.text(said[0])->lineCount(), 1);
  };
  const auto saidAndGone = [&](const std::string& words) {
    oneLine(words);
    // Five seconds are enough for a notice to go, which leaves the window empty for the next
    // check.
    player.run(5 * engine::kFramesPerSecond);
    EXPECT_THAT(notices(player), IsEmpty());
  };

  failure = "the disk is full";
  earnAndSave(player);
  saidAndGone("The game could not be saved: cannot write record.json: the disk is full");
  earnAndSave(player);  // Again, for the same cause.
  saidAndGone("the disk is full");
  // A cause this long puts the one-line rule to the test.
  failure = "the device has no room left for it, nor for anything else that is ever written there";
  earnAndSave(player);
  // This notice is not waited out. The next save works while it may still be showing, and
  // oneLine() then accepts a single notice, so the good news has to replace it and not join it.
  oneLine("nor for anything else");

  failure.clear();
  earnAndSave(player);
  saidAndGone("The game is saved again");
  // Three saves failed and the fourth worked, but it stored the coins of all four calls: a failed
  // save loses nothing of what is held in memory.
  EXPECT_EQ(player.storedRecord().amount(Resource::gold), gold + 4);
  // A save that works after another that worked says nothing.
  earnAndSave(player);
  EXPECT_THAT(notices(player), IsEmpty());
  failure = "the disk is full";
  earnAndSave(player);
  oneLine("the disk is full");
  // Six coins are earned by now, but the file still holds the fifth call's save, as the sixth
  // failed.
  EXPECT_EQ(player.storedRecord().amount(Resource::gold), gold + 5);
}

TEST(Record, ARunThatStartsOnADamagedRecordInAFolderThatIsFreedLaterSavesAllItPlayed) {
  Player player({.record = afterTutorial()});
  player.host.log.expectWarnings = true;
  const int gold = player.record().amount(Resource::gold);
  earnAndSave(player);  // So that the copy before holds the game too.
  test::MemoryFolder& folder = player.host.userFiles;
  // The file now holds no JSON, and the folder takes no writes, so the start has to read the
  // previous copy without being able to set the damaged one aside.
  folder.files["record.json"] = "?";
  folder.failure = "the folder is read-only";
  player.crashAndRestart();
  // The previous copy dates from before the coin above, so the count is back at gold, not gold +
  // 1.
  EXPECT_EQ(player.record().amount(Resource::gold), gold);
  earnAndSave(player);
  EXPECT_THAT(notices(player), ElementsAre(HasSubstr("the folder is read-only")));

  folder.failure.clear();
  std::vector<std::string> said;
  // The wait after each save lets its notice go before the next one is looked for, so none is
  // collected twice and a repeated message would show up as a second element.
  for (int save = 0; save < 3; ++save) {
    earnAndSave(player);
    std::ranges::copy(notices(player), std::back_inserter(said));
    player.run(5 * engine::kFramesPerSecond);
  }
  EXPECT_THAT(said, ElementsAre("The game is saved again."));
  EXPECT_EQ(folder.files.at("record.damaged-1.json"), "?");
  // One coin from the save that failed and three from the loop, counted from the copy that was
  // loaded.
  EXPECT_EQ(player.storedRecord().amount(Resource::gold), gold + 4);
}

TEST(Record, ARecordLostWithItsCopyIsSaidWithTheFilesThatKeepThemBeforeANewGameStarts) {
  Player player;
  player.host.log.expectWarnings = true;
  // Both texts are valid JSON, a string and an array, but neither is an object with keys and
  // values, so neither can be a record. The main file becomes damaged-1 and the copy damaged-2.
  player.host.userFiles.files = {{"record.json", "\"a later build's\""},
                                 {"record.previous.json", "[true]"}};
  player.crashAndRestart();
  const std::string said =
      "The saved game and its copy were both damaged, so a new game starts. They are kept as "
      "record.damaged-1.json and record.damaged-2.json.";
  // For the first seconds of the title, which the loading before it does not take.
  for (int second = 0; second < 5; ++second) {
    EXPECT_THAT(player.texts(), testing::Contains(said)) << second;
    player.run(engine::kFramesPerSecond);
  }
  player.tap(shell::calls::kPlay);
  player.waitFor(shell::SceneId::comics);
  // Starting the new game must leave both files as they were, to the letter.
  EXPECT_THAT(player.host.userFiles.files,
              testing::IsSupersetOf({std::pair<const std::string, std::string>{
                                         "record.damaged-1.json", "\"a later build's\""},
                                     {"record.damaged-2.json", "[true]"}}));
}

TEST(Record, AGameThatCannotBePlayedIsRefused) {
  // An array of pairs and not a map, so that one key can be tried with several values, as dayType1
  // is with 24 and 3.
  const std::pair<const char*, double> damage[] = {{"game_ex", 2},
                                                   {"isle3_4_lev", 6},
                                                   {"isle3_4_sort", 4},
                                                   {"slot_viking_1", 7},
                                                   {"maxArmy", 31},
                                                   {"army", 1},
                                                   {"res1", 0.5},
                                                   {"res2", 1e10},
                                                   {"dayType1", 24},
                                                   {"dayType1", 3},
                                                   {"tuto3", 50},
                                                   {"pirateRegion", 10},
                                                   {"region_riot_level_4", 0},
                                                   {"res2", -50},
                                                   {"dayBonus3", std::nan("")}};
  const auto good = afterTutorial().toValues();
  for (const auto& [key, value] : damage) {
    // A fresh copy for each case, so that a single key is wrong and the message has to name that
    // one.
    auto values = good;
    values.at(key) = value;
    EXPECT_THAT([&] { Record::fromValues(values); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(key)));
  }
  // Each says what is wrong.
  for (const auto& [value, why] : {std::pair{2147483648.0, "nOf_1 is out of range"},
                                   {1e308, "nOf_1 is out of range"},
                                   {0.5, "nOf_1 is not a whole number"}}) {
    auto values = good;
    values.at("nOf_1") = value;
    EXPECT_THAT([&] { Record::fromValues(values); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq(why)));
  }
  auto values = good;
  values.erase("hero_hp_6");
  EXPECT_THROW(Record::fromValues(values), std::runtime_error);
  // hero_hp_6 is still missing here: having no game does not excuse a record from being complete.
  values["game_ex"] = 0;
  EXPECT_THROW(Record::fromValues(values), std::runtime_error);
}

/// The text that the store writes for these values.
std::string stored(const engine::Store::Values& values) {
  MemoryFolder folder;
  FakeLog log;
  engine::Store(folder, log, "record").flush(values);
  // at() throws if the store wrote no such file, so a caller never gets an empty text by mistake.
  return folder.files.at("record.json");
}

TEST(Record, WhatTheGameNeverWritesIsSetAsideAndThePreviousCopyTakesOver) {
  Record erased = afterTutorial();
  erased.game_ex = false;
  // Both of these say that there is no game, yet one holds an impossible value and the other lacks
  // a key. Neither may pass for an honest "no game", as that would hide the good copy.
  auto garbageAsNoGame = erased.toValues();
  garbageAsNoGame.at("hero_hp_1") = 1e9;
  auto keyMissingFromNoGame = Record().toValues();
  keyMissingFromNoGame.erase("res1");
  const std::string damages[] = {"{}\n", "{\"game_ex\": 0}", stored(garbageAsNoGame),
                                 stored(keyMissingFromNoGame)};
  Record played = afterTutorial();
  // The seven coins tell this game from a plain afterTutorial().
  played.earn(Resource::gold, 7);
  for (const std::string& damage : damages) {
    MemoryFolder folder;
    FakeLog log;
    log.expectWarnings = true;
    folder.files["record.previous.json"] = stored(played.toValues());
    folder.files["record.json"] = damage;
    engine::Store store(folder, log, "record");
    EXPECT_EQ(Record::stored(store), played) << damage;
    EXPECT_EQ(folder.files["record.damaged-1.json"], damage);
    store.flush(Record::newGame(0).toValues());
    // With the new game's file gone, a load falls back on the previous copy, which must still be
    // the played game. So the flush after a damaged load must not have overwritten that copy.
    folder.files.erase("record.json");
    EXPECT_EQ(Record::stored(store), played) << damage;
  }

  // Where there was never a game, or the game was erased, there is none, and nothing is damaged.
  for (const Record& none : {Record(), erased}) {
    MemoryFolder folder;
    FakeLog log;
    folder.files["record.json"] = stored(none.toValues());
    engine::Store store(folder, log, "record");
    // An erased game still has its old values in the file, but it loads as an empty record, equal
    // to Record().
    EXPECT_EQ(Record::stored(store), Record());
    EXPECT_FALSE(folder.files.contains("record.damaged-1.json"));
  }
}

TEST(Record, ATutorialThatIsOverHasEveryStepOfItBehindIt) {
  Record held = afterTutorial();
  capture(held, 1);
  // Four different amounts, so that a mix-up between resources would show.
  held.res = {{7, 8, 9, 10}};
  // Steps 1 to kOver in turn, then kSecondPort, which is added by hand.
  std::vector<int> chain(shell::tuto::kOver);
  std::iota(chain.begin(), chain.end(), 1);
  chain.push_back(shell::tuto::kSecondPort);
  // The departure screen's two visits, the battles, the management step and the first win.
  const std::array<int, 5> others[] = {
      {1, 1, 1, 1, 1}, {2, 1, 2, 1, 2}, {2, 2, 2, 100, 1}, {1, 2, 3, 100, 2}};
  for (const int ended : {1, 2}) {
    for (const int step : chain) {
      for (const auto& [visit1, visit2, battles, managed, won] : others) {
        Record stored = held;
        stored.tutoAllEnded = ended;
        stored.tuto3 = step;
        stored.tuto1 = visit1;
        stored.tuto2 = visit2;
        stored.tuto4 = battles;
        stored.tutoEnd = managed;
        stored.tutoRes = won;
        Record played = stored;
        // With 1 the record must come back just as stored. With 2 the steps are replaced by those
        // of held: {2, 2, 2, 100, 1} at any tuto3 comes back with held's own values, and only
        // tutoRes stays 1.
        if (ended == 2) {
          // As the game itself leaves it: only the first win's payout may not have come.
          played = held;
          played.tutoRes = won;
        }
        ASSERT_EQ(Record::fromValues(stored.toValues()).toValues(), played.toValues())
            << "tutoAllEnded " << ended << ", tuto3 " << step;
      }
    }
  }
}

TEST(Record, CountsTheCapturesThatTheIslandsShow) {
  Record held = afterTutorial();
  for (int location = 1; location <= 9; ++location) capture(held, location);
  // Nine islands are captured, so whatever the stored count says, 10, 0, 90 or 3, loading has to
  // put 9 in its place. The islands decide, not the counters.
  const std::pair<const char*, double> wrongCounts[] = {
      {"region_nOf1", 10}, {"region_nOf1", 0}, {"capturedIslands", 90}, {"capturedIslands", 3}};
  for (const auto& [key, count] : wrongCounts) {
    auto values = held.toValues();
    values.at(key) = count;
    Record record = Record::fromValues(values);
    EXPECT_EQ(record, held) << key;
    // The tenth capture is stored, and the next start takes it.
    capture(record, 10);
    EXPECT_EQ(Record::fromValues(record.toValues()).region[1].nOf, 10) << key;
    EXPECT_EQ(Record::fromValues(record.toValues()).capturedIslands, 10) << key;
  }
}

TEST(Record, ResourcesNeitherWrapNorGoNegative) {
  Record record;
  // Spending more than there is stops at zero.
  record.spend(Resource::food, 53);
  EXPECT_EQ(record.amount(Resource::food), 0);
  // Adding the largest int to an amount above zero would overflow, so the sum has to stop at that
  // limit.
  record.earn(Resource::stuff, std::numeric_limits<int>::max());
  EXPECT_EQ(record.amount(Resource::stuff), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace isles::test
