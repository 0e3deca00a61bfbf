/*
 * Checks how the game waits for an advert: it stops, blocks other requests, and reports one end
 * when the advert closes or fails to come. Asker ties a player to one wait and collects the ends
 * that it reports. Each test first sets what the fake service will do, then asks, and then runs
 * frames until the wait is over.
 */
#include <gmock/gmock.h>

#include "shell/advert_wait.h"
#include "shell/calls.h"
#include "support/player.h"

namespace isles::test {
namespace {

using testing::ElementsAre;

// The wait is built from the player's app, so the player must be declared before it. The callbacks
// hold this, so an Asker must stay where it was made while a request is open.
struct Asker {
  explicit Asker(const Setup& setup = {}) : player(setup) {}

  // The result tells whether the request was taken. Whether the video paid arrives later, in ends.
  bool askForVideo() {
    return wait.video(shell::RewardZone::premiumChest, [this](bool paid) { ends.push_back(paid); });
  }
  bool askForInterstitial() {
    // An interstitial's end carries no result, so false is recorded to mark that it came.
    return wait.interstitial([this] { ends.push_back(false); });
  }
  int framesToEnd() {
    return player.runUntil([this] { return !wait.waiting(); });
  }
  bool stopped() { return player.main().context()->pause.deactivateMode(); }

  Player player;
  shell::AdvertWait wait{player.app(), player.app()};
  std::vector<bool> ends;
};

TEST(Adverts, OnlyAVideoWatchedToItsEndIsRewarded) {
  for (const Advert outcome : {Advert::watched, Advert::skipped, Advert::neverComes}) {
    Asker asker;
    asker.player.host.videos.outcome = outcome;
    ASSERT_TRUE(asker.askForVideo());
    // One request at a time: the second is refused while the first is open.
    EXPECT_FALSE(asker.askForVideo());
    EXPECT_FALSE(asker.player.button(shell::calls::kPlay));
    asker.player.run(2);
    EXPECT_EQ(asker.stopped(), outcome != Advert::neverComes);
    // The two frames already run are added back. A video that never comes is given up at frame
    // 501, and then too the callback comes, with false.
    EXPECT_EQ(2 + asker.framesToEnd(), outcome == Advert::neverComes ? 501 : 6);
    asker.player.run(10);
    EXPECT_THAT(asker.ends, ElementsAre(outcome == Advert::watched));
    EXPECT_TRUE(asker.player.button(shell::calls::kPlay));
    EXPECT_FALSE(asker.player.image("runeLoader"));
  }
}

TEST(Adverts, TheWebEditionRefusesThem) {
  Asker asker({.web = true, .interstitials = Advert::watched});
  EXPECT_FALSE(asker.askForVideo());
  EXPECT_FALSE(asker.askForInterstitial());
}

TEST(Adverts, ALateInterstitialWaitsForTheNextRequest) {
  Asker asker({.interstitials = Advert::neverComes});
  FakeInterstitials& service = asker.player.host.interstitials;
  ASSERT_TRUE(asker.askForInterstitial());
  EXPECT_EQ(asker.framesToEnd(), 501);
  service.outcome = Advert::watched;
  asker.player.run(10);
  // The total is read before each request: 0 shows that the late advert did not open by itself,
  // and 1 that the first request opened it.
  for (const int shown : {0, 1}) {
    EXPECT_EQ(service.shown, shown);
    ASSERT_TRUE(asker.askForInterstitial());
    asker.player.run();
    EXPECT_TRUE(asker.stopped());
    asker.framesToEnd();
  }
}

TEST(Adverts, AFailedInterstitialDoesNotCostAVideoItsReward) {
  Asker asker({.interstitials = Advert::neverComes});
  asker.askForVideo();
  asker.player.run(2);
  // The interstitial's failure arrives while a video is open. It must not be taken for the video's
  // end, or the reward would be lost.
  asker.player.host.interstitials.failed.emit();
  asker.framesToEnd();
  EXPECT_THAT(asker.ends, ElementsAre(true));
}

TEST(Adverts, TheGameRunsAndSoundsAfterAVideoAndTheBackgroundInEitherOrder) {
  for (const bool returnsFirst : {true, false}) {
    Asker asker;
    Player& player = asker.player;
    player.run(61);
    // With this outcome the test itself says when the video ends, so that the end can be put
    // before or after the return from the background.
    player.host.videos.outcome = Advert::manual;
    asker.askForVideo();
    player.run(10);
    player.main().deactivate();
    if (returnsFirst) player.main().activate();
    player.host.videos.finished.emit(true);
    if (!returnsFirst) {
      // The video is over but the game is still in the background, so its end alone must not bring
      // the sound back.
      EXPECT_EQ(player.host.mixer.heard("Music_menu"), 0);
      player.main().activate();
    }
    player.run();
    EXPECT_THAT(asker.ends, ElementsAre(true));
    EXPECT_EQ(player.host.mixer.heard("Music_menu"), 1);
    EXPECT_THAT(player.host.videos.shown, ElementsAre("chest"));
  }
}

}  // namespace
}  // namespace isles::test
