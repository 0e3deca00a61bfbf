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
    tick();
    std::size_t used = key.size() + value.size();
    for (const auto& [other, text] : keys_) used += other == key ? 0 : other.size() + text.size();
    if (used > room) throw std::runtime_error("the storage is full");
    keys_[key] = value;
  }
  void remove(const std::string& key) override {
    tick();
    keys_.erase(key);
  }

  std::size_t room = 1 << 20;
  int changesLeft = -1;

 private:
  void tick() {
    if (changesLeft-- == 0) throw Closed{};
  }

  Keys& keys_;
};

/// The folder of the game, over these keys, and its storage.
struct Page {
  explicit Page(Keys& keys) {
    auto fake = std::make_unique<FakeStorage>(keys);
    storage = fake.get();
    folder = std::make_unique<KeyedFolder>(std::move(fake), "ninety-isles/");
  }

  FakeStorage* storage;
  std::unique_ptr<KeyedFolder> folder;
};

void anything(const Store::Values& /*values*/) {}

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
    page.storage->changesLeft = step;
    try {
      ASSERT_EQ(store.load(anything), previous);
      store.flush(after);
    } catch (const Closed&) {
      EXPECT_TRUE(keepsTheDamage(keys)) << "step " << step;
      EXPECT_THAT(reopen(keys), testing::AnyOf(previous, after)) << "step " << step;
      continue;
    }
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
  page.storage->room = 10;
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "the storage is full");
  EXPECT_EQ(reopen(keys), (Store::Values{{"gold", 1}}));

  // The record comes before the copy of it.
  page.storage->room = 60;
  store.flush({{"gold", 2}});
  EXPECT_EQ(store.failure(), "");
  EXPECT_EQ(reopen(keys), (Store::Values{{"gold", 2}}));
  EXPECT_THAT(log.warnings.back(), testing::HasSubstr("cannot keep the copy before"));
}

}  // namespace
}  // namespace isles::host
