// A save of a played game on the disk, as the desktop makes it, and the read of the record that
// each save makes first, so that it never writes over a game that it did not read or write.
// Usage: store-bench [Google Benchmark's options]. Run it where the saved game would be: it writes
// in $TMPDIR, or /tmp.

#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/store.h"
#include "host/desktop/user_folder.h"
#include "shell/record.h"
#include "support/fakes.h"
#include "support/home.h"

namespace {

using namespace isles;
namespace fs = std::filesystem;

/// A folder of its own, which goes with it.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

void save(benchmark::State& state) {
  const Folder scratch;
  host::DiskUserFolder folder(scratch.path / "game");
  test::FakeLog log;
  engine::Store store(folder, log, "record");
  store.load(shell::Record::fromValues);
  shell::Record record = test::afterTutorial();
  for (auto _ : state) {
    record.earn(shell::Resource::gold, 1);  // So that each save writes.
    store.flush(record.toValues());
    if (!store.failure().empty()) state.SkipWithError(store.failure().c_str());
  }
}
BENCHMARK(save)->Unit(benchmark::kMillisecond)->MinTime(2);

void readOfTheRecord(benchmark::State& state) {
  const Folder scratch;
  host::DiskUserFolder folder(scratch.path / "game");
  test::FakeLog log;
  engine::Store(folder, log, "record").flush(test::afterTutorial().toValues());
  state.counters["bytes"] = static_cast<double>(folder.read("record.json")->size());
  for (auto _ : state) benchmark::DoNotOptimize(folder.read("record.json"));
}
BENCHMARK(readOfTheRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
