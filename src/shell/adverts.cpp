/*
 * Runs rewarded videos and full-screen interstitials through the same steps. A request clears the
 * result flags and starts a poll on the host's frames, which shows the advert once it is ready or
 * gives up after a limit. The device's signals then report the end, which sets the flags and calls
 * pause_.start. Both kinds share the flags and the poll counter.
 */
#include "shell/adverts.h"

namespace isles::shell {
namespace {

constexpr int kMaxPolls = 500;

}  // namespace

Adverts::Adverts(engine::Device& device, const Settings& settings, engine::FrameSignal& hostFrames,
                 EnginePause& pause)
    : videoAds_(device.videos),
      interstitials_(device.interstitials),
      pause_(pause),
      videoPoll_(hostFrames, [this] { check_f(); }),
      videoStarted_(videoAds_.started,
                    [this] {
                      pause_.stop();
                      videoStarted_.detach();
                    }),
      videoFinished_(videoAds_.finished, [this](bool success) { handleAdFinish(success); }),
      interstitialPoll_(hostFrames, [this] { checkInterstitial_f(); }),
      dismissed_(interstitials_.dismissed, [this] { interstitial_dismissed_f(); }),
      failed_(interstitials_.failed, [this] { interstitial_dismissed_f(); }),
      left_(interstitials_.leftApplication, [this] { interstitialEnd(); }) {
  if (settings.webVersion) return;
  initVideoAds(settings);
  initInterstitial(settings);
}

void Adverts::beginWait() {
  timerWait = 0;
  adsNotLoad = adsEnd = adsEndSuccess = false;
}

bool Adverts::pollsUsedUp() {
  // The first 500 polls return false and the 501st gives up.
  return ++timerWait > kMaxPolls;
}

void Adverts::initVideoAds(const Settings& settings) {
  supportThis = videoAds_.supported();
  if (!supportThis) return;
  const AdvertIds& ids = videoAds_.isIos() ? settings.ios : settings.android;
  arrZone = ids.videoZones;
  videoAds_.configure(settings.deviceAndroid ? "version:1,store:android" : "version:1",
                      ids.videoApp, arrZone);
}

bool Adverts::prepareAds(RewardZone zone) {
  if (!supportThis || videoPoll_.attached()) return false;
  beginWait();
  // The zone serves as an index, so the configured zones must stand in the order of RewardZone;
  // at() throws if the list is too short.
  cur_video_zone = arrZone.at(static_cast<std::size_t>(zone));
  videoPoll_.attach();
  return true;
}

void Adverts::check_f() {
  if (videoAds_.available(cur_video_zone)) {
    videoPoll_.detach();
    adsEnd = false;
    // Both handlers are attached before show, so that a signal sent during that call is not
    // missed.
    videoStarted_.attach();
    videoFinished_.attach();
    videoAds_.show(cur_video_zone);
  } else if (pollsUsedUp()) {
    videoPoll_.detach();
    adsNotLoad = true;
    pause_.start();
  }
}

void Adverts::handleAdFinish(bool success) {
  adsEnd = true;
  adsEndSuccess = success;
  pause_.start();
  // The start handler normally detaches itself; this covers a video that finishes without having
  // reported a start.
  videoStarted_.detach();
  videoFinished_.detach();
}

void Adverts::initInterstitial(const Settings& settings) {
  supportInterstitial = interstitials_.supported();
  if (!supportInterstitial) return;
  const AdvertIds& ids = settings.deviceAndroid ? settings.android : settings.ios;
  interstitialUnit_ = ids.interstitialUnit;
  interstitials_.initialise(ids.interstitialApp);
  loadInterstitialINIT();
}

void Adverts::loadInterstitialINIT() {
  // An attached dismissed_ marks a request that is still open, and no second one is made. If the
  // request is refused, the handlers stay detached and a later call can try again.
  if (dismissed_.attached() || !interstitials_.request(interstitialUnit_)) return;
  dismissed_.attach();
  failed_.attach();
}

bool Adverts::prepareInterstitial() {
  if (!supportInterstitial || waitInterstitialMode) return false;
  // The advert requested earlier may have been shown or have failed, so a new one is requested
  // unless one is still open.
  loadInterstitialINIT();
  beginWait();
  waitInterstitialMode = true;
  interstitialPoll_.attach();
  return true;
}

void Adverts::checkInterstitial_f() {
  if (interstitials_.ready()) {
    interstitialPoll_.detach();
    waitInterstitialMode = false;
    // From here on the attached left_ marks an advert on show, in place of waitInterstitialMode.
    // Without it interstitialEnd would ignore the dismissal and never reach pause_.start.
    left_.attach();
    pause_.stop();
    interstitials_.show();
  } else if (pollsUsedUp()) {
    interstitialPoll_.detach();
    waitInterstitialMode = false;
    // Giving up counts as an end. The request stays open, and a later report of its failure finds
    // neither mark set and leaves the flags alone.
    adsEnd = true;
  }
}

void Adverts::interstitial_dismissed_f() {
  // Dismissal and failure both close the request, and detaching the two handlers lets
  // loadInterstitialINIT ask again.
  dismissed_.detach();
  failed_.detach();
  interstitialEnd();
}

void Adverts::interstitialEnd() {
  // The report may be about an advert that nobody is waiting for. It must then not cut short the
  // wait for a video, which would cost the player the reward.
  if (!waitInterstitialMode && !left_.attached()) return;
  adsEnd = true;
  waitInterstitialMode = false;
  // A failure can arrive while the poll is still running, which would otherwise go on counting.
  interstitialPoll_.detach();
  left_.detach();
  pause_.start();
}

}  // namespace isles::shell
