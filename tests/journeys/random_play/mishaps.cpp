#include "journeys/random_play/mishaps.h"

#include <utility>

#include "journeys/random_play/invariants.h"

namespace isles::test {
namespace {

constexpr int kSecond = 1000;
constexpr int kDay = 24 * 3600 * kSecond;
/// The mean length of an advert, a slow load and a trip to the background, in frames.
constexpr int kWhile = 25;

Advert someSupply(Dice& dice) {
  return dice.oneIn(5) ? Advert::neverComes : Advert::manual;
}

}  // namespace

void Mishaps::strike(bool mayEnd) {
  delayLoads();
  runVideos();
  runInterstitials();
  switchApplications();
  if (dice_.oneIn(1000)) host_.clock.advance(dice_.pick(std::array{60 * kSecond, kDay}));
  // A game that is left during the tutorial starts over, and would hardly ever get through it.
  const bool learning = player_.record().tutoAllEnded == 1;
  if (mayEnd && dice_.oneIn(odds(learning ? 100'000 : 20'000))) relaunch();
}

int Mishaps::odds(int usual) const {
  const bool awkward = loading_ || player_.main().context()->pause.deactivateMode();
  return awkward ? usual / 20 : usual;
}

void Mishaps::delayLoads() {
  const bool wasLoading = std::exchange(loading_, player_.main().context()->assets.loading());
  bool& stalled = host_.graphics.stalled;
  if (loading_ && !wasLoading) stalled = dice_.oneIn(3);
  if (stalled && dice_.oneIn(kWhile)) stalled = false;
}

void Mishaps::runVideos() {
  FakeVideos& videos = host_.videos;
  if (videos.supported() && dice_.oneIn(600)) videos.outcome = someSupply(dice_);
  if (videos.shown.size() == videosEnded_ || !dice_.oneIn(kWhile)) return;
  videosEnded_ = videos.shown.size();
  videos.finished.emit(!dice_.oneIn(4));
}

void Mishaps::runInterstitials() {
  FakeInterstitials& adverts = host_.interstitials;
  if (adverts.supported() && dice_.oneIn(600)) adverts.outcome = someSupply(dice_);
  if (dice_.oneIn(2000)) adverts.failed.emit();  // Whether or not anybody is waiting for it.
  if (adverts.shown == interstitialsEnded_ || !dice_.oneIn(kWhile)) return;
  interstitialsEnded_ = adverts.shown;
  if (dice_.oneIn(4)) adverts.leftApplication.emit();
  adverts.dismissed.emit();
}

void Mishaps::switchApplications() {
  if (!dice_.oneIn(inBackground_ ? kWhile : odds(3000))) return;
  inBackground_ = !inBackground_;
  inBackground_ ? player_.main().deactivate() : player_.main().activate();
}

void Mishaps::relaunch() {
  if (dice_.oneIn(2)) {
    player_.main().close();
    require(!player_.record().game_ex || player_.storedRecord() == player_.app().recordToStore(),
            "closing the game saves it");
  }
  host_.graphics.stalled = inBackground_ = false;
  host_.clock.launchedAt += dice_.between(-1, 3) * kDay;  // The clock may have been set back.
  host_.videos.outcome = dice_.oneIn(8) ? Advert::unsupported : Advert::manual;
  host_.interstitials.outcome = dice_.oneIn(8) ? Advert::unsupported : Advert::manual;
  player_.crashAndRestart();
}

}  // namespace isles::test
