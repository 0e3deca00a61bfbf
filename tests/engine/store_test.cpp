#include "engine/store.h"

#include <gmock/gmock.h>

#include "support/fakes.h"

namespace isles::engine {
namespace {

using Values = Store::Values;

/// Breaks down at its n-th change, having written half of it.
template <class Failure>
class FailingFolder : public test::MemoryFolder {
 public:
  void write(const std::string& name, const std::string& contents) override {
    MemoryFolder::write(name, contents.substr(0, contents.size() / 2));
    tick();
    MemoryFolder::write(name, contents);
  }
  void rename(const std::string& from, const std::string& to) override {
    tick();
    MemoryFolder::rename(from, to);
  }

  int changesLeft = -1;

 private:
  void tick() {
    if (changesLeft-- == 0) throw Failure("the disk is gone");
  }
};

/// Nothing catches it, as nothing runs in a killed process.
struct Killed {
  explicit Killed(const char* /*why*/) {}
};

void anything(const Values& /*values*/) {}

Values reopen(UserFolder& folder) {
  test::FakeLog noWarnings;
  return Store(folder, noWarnings, "s").load(anything);
}

TEST(Store, NumbersSurviveExactly) {
  test::MemoryFolder folder;
  test::FakeLog log;
  const Values values{
      {"time", 1798295552123.4568}, {"price", 10 * 1.14 * 1.14}, {"n", -3}, {"huge", 1e300}};
  Store(folder, log, "s").flush(values);
  EXPECT_EQ(reopen(folder), values);
}

TEST(Store, BeingKilledAtAnyStepLeavesTheOldValuesOrTheNew) {
  const Values before{{"gold", 1}};
  const Values after{{"gold", 2}};
  for (int step = 0;; ++step) {
    FailingFolder<Killed> folder;
    test::FakeLog log;
    Store store(folder, log, "s");
    store.flush(before);
    folder.changesLeft = step;
    try {
      store.flush(after);
    } catch (const Killed&) {
      EXPECT_THAT(reopen(folder), testing::AnyOf(before, after)) << "step " << step;
      continue;
    }
    EXPECT_GT(step, 1);
    EXPECT_EQ(reopen(folder), after);
    break;
  }
}

TEST(Store, AFailedFlushIsReportedAndTriedAgain) {
  for (int step = 0; step < 4; ++step) {
    FailingFolder<std::runtime_error> folder;
    test::FakeLog log;
    log.expectWarnings = true;
    Store store(folder, log, "s");
    store.flush({{"gold", 1}});
    folder.changesLeft = step;
    store.flush({{"gold", 2}});
    EXPECT_THAT(log.warnings, testing::ElementsAre("cannot save s.json: the disk is gone"));
    EXPECT_EQ(reopen(folder).at("gold"), 1);
    store.flush({{"gold", 2}});
    EXPECT_EQ(reopen(folder).at("gold"), 2);
  }
}

TEST(Store, ADamagedFileIsKeptAsideAndThePreviousCopyTakesOver) {
  test::MemoryFolder folder;
  test::FakeLog log;
  log.expectWarnings = true;
  const auto noDebts = [](const Values& values) {
    if (values.at("gold") < 0) throw std::runtime_error("in debt");
  };
  Store writer(folder, log, "s");
  writer.flush({{"gold", 1}});
  writer.flush({{"gold", 2}});

  int number = 0;
  for (const char* damage :
       {"", "{\"gold\": 2", "[2]", "{\"gold\": null}", "{\"gold\": 1e999}", "{\"gold\": -1}"}) {
    folder.files["s.json"] = damage;
    Store store(folder, log, "s");
    EXPECT_EQ(store.load(noDebts).at("gold"), 1) << damage;
    EXPECT_EQ(folder.read("s.damaged-" + std::to_string(++number) + ".json"), damage);
    EXPECT_EQ(log.warnings.size(), number);
    store.flush({{"gold", 5}});
  }

  folder.files["s.json"] = folder.files["s.previous.json"] = "?";
  EXPECT_THAT(Store(folder, log, "s").load(noDebts), testing::IsEmpty());
}

}  // namespace
}  // namespace isles::engine
