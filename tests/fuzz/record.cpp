// Any file is either set aside or gives a record that can be stored and loaded again unchanged.
// Labels: saving

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "support/player.h"

using isles::engine::Store;
using isles::shell::Record;

namespace {

void check(const std::string& text) {
  isles::test::MemoryFolder folder;
  isles::test::FakeLog log;
  log.expectWarnings = true;
  folder.files["record.json"] = text;
  Store store(folder, log, "record");
  const Record loaded = Record::stored(store);

  log.expectWarnings = false;
  store.flush(loaded.toValues());
  Store again(folder, log, "record");
  if (Record::stored(again) != loaded) std::abort();
}

nlohmann::json soundRecord() {
  isles::test::MemoryFolder folder;
  isles::test::FakeLog log;
  Store(folder, log, "record").flush(isles::test::afterTutorial().toValues());
  return nlohmann::json::parse(folder.files.at("record.json"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  // A whole game has hundreds of keys, so an object is also tried as changes to a sound one.
  static const nlohmann::json sound = soundRecord();
  const std::string input(data, size);
  check(input);
  const auto changes = nlohmann::json::parse(input, nullptr, false);
  if (changes.is_object()) {
    nlohmann::json changed = sound;
    changed.update(changes);
    check(changed.dump());
  }
  return 0;
}
