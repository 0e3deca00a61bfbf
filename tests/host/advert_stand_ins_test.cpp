#include "host/advert_stand_ins.h"

#include <gmock/gmock.h>

#include "support/test_host.h"

namespace isles::host {
namespace {

using engine::TouchPhase;
using testing::ElementsAre;

constexpr engine::Point kCloseButton{560, 80};
constexpr engine::Point kElsewhere{5, 470};

class AdvertStandInsTest : public testing::Test {
 protected:
  AdvertStandInsTest() {
    started.attach();
    finished.attach();
    dismissed.attach();
  }

  void run(int frames) {
    for (; frames > 0; --frames) adverts.step({640, 480});
  }
  void drag(engine::Point from, engine::Point to) {
    adverts.card()->touch({TouchPhase::began, from});
    adverts.card()->touch({TouchPhase::ended, to});
    run(1);
  }

  test::TestHost host;
  AdvertStandIns adverts{host.files, host.graphics};
  std::vector<std::string> reports;
  engine::Handler<> started{adverts.videos().started, [this] { reports.emplace_back("started"); }};
  engine::Handler<bool> finished{adverts.videos().finished, [this](bool success) {
                                   reports.emplace_back(success ? "watched" : "skipped");
                                 }};
  engine::Handler<> dismissed{adverts.interstitials().dismissed,
                              [this] { reports.emplace_back("dismissed"); }};
};

TEST_F(AdvertStandInsTest, AVideoSucceedsAfterFiveSecondsUnlessItsButtonIsTapped) {
  adverts.videos().show("");
  EXPECT_THAT(reports, ElementsAre()) << "reports come between frames";
  run(300);
  EXPECT_THAT(reports, ElementsAre("started"));
  run(1);
  EXPECT_THAT(reports, ElementsAre("started", "watched"));

  adverts.videos().show("");
  run(1);
  drag(kElsewhere, kCloseButton);
  drag(kCloseButton, kElsewhere);
  ASSERT_TRUE(adverts.card());
  drag(kCloseButton, kCloseButton);
  run(400);
  EXPECT_THAT(reports, ElementsAre("started", "watched", "started", "skipped"));
  EXPECT_THAT(host.graphics.alive(), ElementsAre());
}

TEST_F(AdvertStandInsTest, AnInterstitialWaitsForAnyTapAndIsThenUsedUp) {
  engine::InterstitialService& service = adverts.interstitials();
  ASSERT_TRUE(service.request("") && service.ready());
  service.show();
  run(1000);
  ASSERT_TRUE(adverts.card());
  drag(kElsewhere, kElsewhere);
  EXPECT_THAT(reports, ElementsAre("dismissed"));
  EXPECT_FALSE(service.ready());
}

}  // namespace
}  // namespace isles::host
