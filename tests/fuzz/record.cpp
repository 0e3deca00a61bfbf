// Any file is either set aside or gives a record that can be stored and loaded again unchanged.
// Labels: saving

#include <cstdlib>

#include "support/player.h"

using isles::engine::Store;
using isles::shell::Record;

namespace {

Record load(Store store) {
  return Record::stored(store);
}

void check(const std::string& text) {
  isles::test::MemoryFolder folder;
  isles::test::FakeLog log;
  log.expectWarnings = true;
  folder.files["record.json"] = text;
  const Record loaded = load({folder, log, "record"});

  log.expectWarnings = false;
  Store(folder, log, "record").flush(loaded.toValues());
  if (load({folder, log, "record"}) != loaded) std::abort();
}

std::string soundRecord() {
  isles::test::MemoryFolder folder;
  isles::test::FakeLog log;
  Store(folder, log, "record").flush(isles::test::afterTutorial().toValues());
  return folder.files.at("record.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  // A whole game has hundreds of keys. Of two equal keys the later counts, so the input is also
  // tried as changes to a sound one.
  static const std::string sound = soundRecord();
  const std::string input(data, size);
  check(input);
  check(sound.substr(0, sound.rfind('}')) + ',' + input + '}');
  return 0;
}
