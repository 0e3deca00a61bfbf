#include "host/advert_stand_ins.h"

#include <gmock/gmock.h>

#include "host/host.h"
#include "scratch_folder.h"
#include "shell/overlays.h"
#include "support/home.h"
#include "support/sailing.h"

namespace isles::host {
namespace {

using engine::TouchPhase;
using testing::ElementsAre;

// Both points are in the 640 by 480 space that run() steps with: the first on the card's button,
// the second off it.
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
  // A card must be showing. The one frame at the end lets the touch take effect and be reported.
  void drag(engine::Point from, engine::Point to) {
    adverts.card()->touch({TouchPhase::began, from});
    adverts.card()->touch({TouchPhase::ended, to});
    run(1);
  }

  test::TestHost host;
  AdvertStandIns adverts{host.files, host.graphics, /*interstitialCards=*/true};
  std::vector<std::string> reports;
  // The handlers are declared after the adverts and the list, so they are destroyed before the
  // events they listen to and the strings they write.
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
  // Five seconds at 60 frames each are 300 frames; the end is reported in the 301st.
  run(300);
  EXPECT_THAT(reports, ElementsAre("started"));
  run(1);
  EXPECT_THAT(reports, ElementsAre("started", "watched"));

  adverts.videos().show("");
  run(1);
  // A tap has to begin and end on the button: sliding onto it or off it leaves the card up.
  drag(kElsewhere, kCloseButton);
  drag(kCloseButton, kElsewhere);
  ASSERT_TRUE(adverts.card());
  drag(kCloseButton, kCloseButton);
  // Runs past the 300 frames of a whole video, so that a "watched" wrongly following the "skipped"
  // would show in the list.
  run(400);
  EXPECT_THAT(reports, ElementsAre("started", "watched", "started", "skipped"));
  EXPECT_THAT(host.graphics.alive(), ElementsAre());
}

TEST_F(AdvertStandInsTest, AnInterstitialWaitsForAnyTapAndIsThenUsedUp) {
  engine::InterstitialService& service = adverts.interstitials();
  ASSERT_TRUE(service.request("") && service.ready());
  service.show();
  // Far longer than a video lasts, as an interstitial has no end of its own.
  run(1000);
  ASSERT_TRUE(adverts.card());
  drag(kElsewhere, kElsewhere);
  EXPECT_THAT(reports, ElementsAre("dismissed"));
  EXPECT_FALSE(service.ready());
}

/// Frames, of the next half second, in which the game stands waiting for an advert.
int framesWaiting(test::Player& player) {
  int waiting = 0;
  for (int frame = 0; frame < 30; ++frame) {
    player.run();
    waiting += static_cast<int>(!player.visible<shell::WaitScreen>().empty());
  }
  return waiting;
}

TEST(DesktopAdverts, NoGameWaitsForAnInterstitialUnlessTheBuildShowsACardForIt) {
  // The override priority beats the environment's own settings, so the test needs no screen or
  // sound device. The hints have to be set before the host is made.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  for (const bool cards : {false, true}) {
    SCOPED_TRACE(cards ? "with cards" : "as built");
    test::ScratchFolder userDir;
    Host host(Options{.size = engine::Size{320, 180}}, test::appDir(), userDir.path, cards);
    shell::Record record = test::afterTutorial();
    record.daysAds3 = 2;  // The next battle begins with one.
    test::Player player({.record = record, .realHost = &host, .hostAdverts = true});
    test::goHome(player);  // The first home screen of a launch asks for one.
    if (cards) {
      EXPECT_EQ(framesWaiting(player), 30) << "the card stays until it is tapped";
      // Nothing taps the card here, so the game cannot go on to the battle.
      continue;
    }
    EXPECT_EQ(framesWaiting(player), 0);
    test::putCrewOnDeck(player.record(), 1, 1, 1);
    const units::Viking& viking = test::setSail(player, 1).crew[0];
    // A copy, while viking refers to the living figure: a changed x shows that the battle really
    // runs, beyond showing no wait screen.
    const double x = viking.skin.x;
    EXPECT_EQ(framesWaiting(player), 0);
    EXPECT_NE(viking.skin.x, x);
  }
}

}  // namespace
}  // namespace isles::host
