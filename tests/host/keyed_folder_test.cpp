// Labels: saving

#include "host/keyed_folder.h"

#include <algorithm>
#include <map>

#include <gmock/gmock.h>

#include "engine/store.h"
#include "support/fakes.h"

namespace isles::host {
namespace {

using engine::Store;
using Keys = std::map<std::string, std::string>;

/// Nothing catches it, as nothing runs in a page that was closed.
struct Closed {};

/// Keys in memory, like a browser's storage: full past `room` characters, and closed at its n-th
/// change, which it leaves undone.
class FakeStorage final : public KeyedStorage {
 public:
  explicit FakeStorage(Keys& keys) : keys_(keys) {}

  std::optional<std::string> get(const std::string& key) const override {
    return keys_.contains(key) ? std::optional(keys_.at(key)) : std::nullopt;
  }
  void set(const std::string& key, const std::string& value) override {
    // Counted before the check of room, so a change that the storage refuses uses up a step too,
    // and the change at which the page closes leaves the keys untouched.
    tick();
    std::size_t used = key.size() + value.size();
    // The value already at this key is left out, since the new one replaces it, so `used` is what
    // the storage would hold after the write.
    for (const auto& [other, text] : keys_) used += other == key ? 0 : other.size() + text.size();
    if (used > room) throw StorageFull("the storage is full");
    keys_[key] = value;
  }
  void remove(const std::string& key) override {
    tick();
    keys_.erase(key);
  }
  std::vector<std::string> keys(const std::string& prefix) const override {
    std::vector<std::string> found;
    for (const auto& [key, value] : keys_) {
      if (key.starts_with(prefix)) found.push_back(key);
    }
    return found;
  }
  /// The room that the keys take now.
  std::size_t used() const {
    std::size_t used = 0;
    for (const auto& [key, text] : keys_) used += key.size() + text.size();
    return used;
  }

  std::size_t room = 1 << 20;
  // The changes that still go through before the page closes: 0 closes it at the next one, 2 lets
  // two through and closes at the third. Counting down from -1 moves away from 0, so by default
  // the page stays open.
  int changesLeft = -1;

 private:
  void tick() {
    // `Closed` derives from nothing, so a handler for `std::exception` on the way up lets it pass.
    if (changesLeft-- == 0) throw Closed{};
  }

  // A reference to the test's own map, which must outlive the storage: what is stored survives the
  // page, and another page can open on it.
  Keys& keys_;
};

/// The folder of the game, over these keys, and its storage.
struct Page {
  explicit Page(Keys& keys) {
    log.expectWarnings = true;
    auto fake = std::make_unique<FakeStorage>(keys);
    // Taken before the move, as `fake` is null afterwards. The folder owns the storage, so the
    // pointer is good only while `folder` lives.
    storage = fake.get();
    folder = std::make_unique<KeyedFolder>(std::move(fake), "ninety-isles/", log);
  }

  test::FakeLog log;
  FakeStorage* storage;
  std::unique_ptr<KeyedFolder> folder;
};

void anything(const Store::Values& /*values*/) {}

// Loads the record as a new page would, with the default room and no closing. It works on the
// caller's map itself, so anything that the load changes, such as moving a damaged record, stays
// changed: look at the raw keys first.
Store::Values reopen(Keys& keys) {
  test::FakeLog log;
  log.expectWarnings = true;
  return Store(*Page(keys).folder, log, "record").load(anything);
}

TEST(KeyedFolder, KeepsEachFileUnderItsOwnKey) {
  Keys keys{{"other-game/record.json", "theirs"}};
  Page page(keys);
  EXPECT_EQ(page.folder->read("record.json"), std::nullopt);
  page.folder->write("record.json", "old");
  page.folder->write("next.json", "new");
  // Refused with false because the target exists, and the source must stay: the next line still
  // renames it.
  EXPECT_FALSE(page.folder->renameToNew("next.json", "record.json"));
  EXPECT_TRUE(page.folder->renameToNew("next.json", "kept.json"));
  EXPECT_THAT(keys, testing::ElementsAre(testing::Pair("ninety-isles/kept.json", "new"),
                                         testing::Pair("ninety-isles/record.json", "old"),
                                         testing::Pair("other-game/record.json", "theirs")));
  EXPECT_THROW(page.folder->renameToNew("next.json", "again.json"), std::runtime_error);

  keys["ninety-isles/huge.json"] = std::string(KeyedFolder::kLargestFile + 1, ' ');
  EXPECT_THROW(page.folder->read("huge.json"), std::runtime_error);
}

TEST(KeyedFolder, APageClosedAtAnyStepLeavesTheOldRecordOrTheNew) {
  const Store::Values previous{{"gold", 1}};
  const Store::Values after{{"gold", 3}};
  const auto keepsTheDamage = [](const Keys& keys) {
    return std::ranges::any_of(keys, [](const auto& key) { return key.second == "{"; });
  };
  // Each round starts afresh and lets `step` changes through, so the closing falls on the first
  // change, then the second, and so on, until a round ends without one and leaves the loop.
  for (int step = 0;; ++step) {
    Keys keys;
    Page page(keys);
    test::FakeLog log;
    log.expectWarnings = true;
    {
      Store writer(*page.folder, log, "record");
      writer.flush(previous);
      writer.flush({{"gold", 2}});
    }
    // The stored record is damaged, so the previous copy takes over and the damage is set aside:
    // the longest way that a save can go.
    keys["ninety-isles/record.json"] = "{";
    Store store(*page.folder, log, "record");
    // Set only now, so that the changes made in setting up are not counted.
    page.storage->changesLeft = step;
    try {
      ASSERT_EQ(store.load(anything), previous);
      store.flush(after);
    } catch (const Closed&) {
      EXPECT_TRUE(keepsTheDamage(keys)) << "step " << step;
      EXPECT_THAT(reopen(keys), testing::AnyOf(previous, after)) << "step " << step;
      continue;
    }
    // The round without a closing let more than two changes through, so closings at steps 0, 1 and
    // 2 at least were tried; a save that changed nothing would fail here.
    EXPECT_GT(step, 2);
    EXPECT_EQ(keys.at("ninety-isles/record.damaged-1.json"), "{");
    EXPECT_EQ(reopen(keys), after);
    break;
  }
}

TEST(KeyedFolder, FullStorageLeavesTheRecordAsItWasAndSaysWhy) {
  Keys keys;
  Page page(keys);
  test::FakeLog log;
  log.expectWarnings = true;
  Store store(*page.folder, log, "record");
  store.flush({{"gold", 1}});
  // Too little for the key alone: `ninety-isles/record.json` has 24 characters.
  page.storage->room = 10;
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "the storage is full");
  EXPECT_EQ(reopen(keys), (Store::Values{{"gold", 1}}));

  // The record comes before the copy of it.
  page.storage->room = 60;
  // The record takes 39 of the 60 characters, 24 for its key and 15 for its text. The copy would
  // need 48 more under its longer key, so it is given up and the save still counts as done.
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_EQ(reopen(keys), (Store::Values{{"gold", 2}}));
  EXPECT_THAT(log.warnings.back(), testing::HasSubstr("cannot keep the copy before"));
}

/// The names of the game's keys.
std::vector<std::string> ours(const Keys& keys) {
  std::vector<std::string> names;
  for (const auto& [key, value] : keys) {
    // `sizeof` counts the literal's closing zero, so 14 - 1 = 13 characters are cut and
    // `ninety-isles/record.json` gives `record.json`.
    if (key.starts_with("ninety-isles/")) names.push_back(key.substr(sizeof "ninety-isles/" - 1));
  }
  return names;
}

// A damaged record is set aside, and the game saves, on a storage so full that only `spare`
// characters are left.
TEST(KeyedFolder, TheRecordIsSavedHoweverLittleRoomIsLeft) {
  const std::string good = "{\n \"gold\": 1\n}\n";
  const std::string bigDamage = "{" + std::string(1000, 'x');
  // Its key is ten characters longer than the record's.
  constexpr std::size_t kToMove = 10;
  // A key of 24 characters and a text as long as `good`, 15.
  constexpr std::size_t kForTheRecord = 39;
  const Store::Values saved{{"gold", 2}};
  const Store::Values grown{{"gold", 2}, {"wood", 3}};
  // Laid out as `good` is, this text has 64 characters, 49 more than the 15 it would replace.
  // Dropping the previous copy frees 33 + 15 = 48, one too few, while `grown` needs only 12 more.
  const Store::Values huge{{"gold", 2}, {"wood", 3}, {"stone", 4}, {"food", 5}, {"fish", 6}};
  struct Case {
    const char* what;
    std::string record;  ///< What stands at `record.json`.
    bool olderDamage;
    std::size_t spare;
    Store::Values flushed;
    bool saves;
    std::vector<std::string> left;  ///< The game's keys at the end.
  };
  const std::vector<Case> cases{
      {"room for a copy",
       bigDamage,
       true,
       2000,
       saved,
       true,
       {"record.damaged-1.json", "record.damaged-2.json", "record.json", "record.previous.json"}},
      {"room to move it and save",
       bigDamage,
       true,
       kToMove + kForTheRecord,
       saved,
       true,
       {"record.damaged-1.json", "record.damaged-2.json", "record.json", "record.previous.json"}},
      {"the older damage gives way to the record",
       bigDamage,
       true,
       kToMove,
       saved,
       true,
       {"record.damaged-2.json", "record.json", "record.previous.json"}},
      {"each damage gives way in turn",
       bigDamage,
       true,
       0,
       saved,
       true,
       {"record.json", "record.previous.json"}},
      {"no room to keep the damage",
       bigDamage,
       false,
       0,
       saved,
       true,
       {"record.json", "record.previous.json"}},
      {"the previous copy gives way to a larger record",
       good,
       false,
       0,
       grown,
       true,
       {"record.json"}},
      {"what gives way in vain is put back",
       good,
       false,
       0,
       huge,
       false,
       {"record.json", "record.previous.json"}},
      {"the only copy of the game never gives way",
       "{",
       false,
       0,
       saved,
       false,
       {"record.previous.json"}},
  };
  for (const auto& [what, record, olderDamage, spare, flushed, saves, left] : cases) {
    Keys keys{{"ninety-isles/record.json", record}, {"ninety-isles/record.previous.json", good}};
    // Its going frees 34 + 6 = 40 characters. With a spare of 10, which moving the new damage uses
    // up, that is just enough for the record's 39.
    if (olderDamage) keys["ninety-isles/record.damaged-1.json"] = "{older";
    Page page(keys);
    page.storage->room = page.storage->used() + spare;

    Store store(*page.folder, page.log, "record");
    EXPECT_EQ(store.load(anything), (Store::Values{{"gold", 1}})) << what;
    store.flush(flushed);
    EXPECT_EQ(store.failure(), saves ? "" : "the storage is full") << what;
    EXPECT_EQ(ours(keys), left) << what;
    if (keys.contains("ninety-isles/record.damaged-2.json")) {
      EXPECT_EQ(keys.at("ninety-isles/record.damaged-2.json"), record) << what;
    }
    EXPECT_EQ(reopen(keys), saves ? flushed : (Store::Values{{"gold", 1}})) << what;
    // What gave way is said.
    for (const std::string name : {"record.previous.json", "record.damaged-1.json"}) {
      if (name == "record.damaged-1.json" && !olderDamage) continue;
      if (std::ranges::find(left, name) != left.end()) continue;
      EXPECT_THAT(page.log.warnings,
                  testing::Contains(testing::HasSubstr(name + " is dropped to make room")))
          << what;
    }
  }
}

// The game is never lost, and a page closed in the middle leaves nothing in the way of the next
// save, wherever there is room to save at all.
TEST(KeyedFolder, APageClosedAtAnyStepOfMakingRoomKeepsTheGame) {
  const Store::Values previous{{"gold", 1}};
  const Store::Values saved{{"gold", 2}};
  const std::string bigDamage = "{" + std::string(1000, 'x');
  struct Case {
    std::string damage;
    bool olderDamage;
    std::size_t spare;
    bool saves;
  };
  std::vector<Case> cases;
  // No room, room to move the damage, and room to move it and save: 10 + 39.
  for (const std::size_t spare : {0, 10, 49}) {
    cases.push_back({bigDamage, false, spare, true});
    cases.push_back({bigDamage, true, spare, true});
    // Too small to make room for the record by its going: only the previous copy might.
    cases.push_back({"{", false, spare, spare == 49});
  }
  for (const auto& [damage, olderDamage, spare, saves] : cases) {
    for (int step = 0;; ++step) {
      Keys keys{{"ninety-isles/record.json", damage},
                {"ninety-isles/record.previous.json", "{\n \"gold\": 1\n}\n"}};
      if (olderDamage) keys["ninety-isles/record.damaged-1.json"] = "{older";
      Page page(keys);
      page.storage->room = page.storage->used() + spare;
      page.storage->changesLeft = step;
      const auto where = testing::Message()
                         << damage.size() << " of damage, spare " << spare << ", step " << step;
      try {
        Store store(*page.folder, page.log, "record");
        store.load(anything);
        store.flush(saved);
        EXPECT_EQ(store.failure().empty(), saves) << where;
      } catch (const Closed&) {
        EXPECT_THAT(reopen(keys), testing::AnyOf(previous, saved)) << where;
        Page next(keys);
        // The next page is as full as the closed one, but `changesLeft` keeps its default, so this
        // save runs to its end.
        next.storage->room = page.storage->room;
        Store store(*next.folder, next.log, "record");
        store.load(anything);
        store.flush({{"gold", 3}});
        if (saves) {
          EXPECT_EQ(store.failure(), "") << where;
        }
        // Where the save may fail, one of the three must still load; gold 3 tells this save from
        // the one cut short.
        EXPECT_THAT(reopen(keys), testing::AnyOf(previous, saved, Store::Values{{"gold", 3}}))
            << where;
        continue;
      }
      EXPECT_EQ(reopen(keys), saves ? saved : previous) << where;
      break;
    }
  }
}

}  // namespace
}  // namespace isles::host
