#pragma once

#include <string>

#include "engine/device.h"
#include "shell/engine_pause.h"
#include "shell/settings.h"

namespace isles::shell {

enum class RewardZone { doubledLoot, freeDepartures, premiumChest };

/// Waits for an advert to become available, shows it, and keeps the game stopped meanwhile.
/// Screens use it through AdvertWait.
class Adverts {
 public:
  /// Starts both services, except in the web edition. `hostFrames` goes on while the stage stops.
  Adverts(engine::Device& device, const Settings& settings, engine::FrameSignal& hostFrames,
          EnginePause& pause);

  /// Each is refused if its service is not supported, or if it is waiting already.
  bool prepareAds(RewardZone zone);
  bool prepareInterstitial();

  /// The latest wait is over, with or without an advert.
  bool over() const { return adsNotLoad || adsEnd; }
  bool rewarded() const { return !adsNotLoad && adsEnd && adsEndSuccess; }

  /// The home screen has asked for its one interstitial of the run.
  bool showFirstTime = false;

 private:
  void initVideoAds(const Settings& settings);
  void check_f();
  void handleAdFinish(bool success);
  void initInterstitial(const Settings& settings);
  void loadInterstitialINIT();
  void checkInterstitial_f();
  void interstitial_dismissed_f();
  void interstitialEnd();
  void beginWait();
  bool pollsUsedUp();

  engine::RewardedVideoService& videoAds_;
  engine::InterstitialService& interstitials_;
  EnginePause& pause_;

  bool supportThis = false;
  bool supportInterstitial = false;
  std::array<std::string, 3> arrZone;
  std::string cur_video_zone;
  std::string interstitialUnit_;
  int timerWait = 0;
  bool adsNotLoad = false;
  bool adsEnd = false;
  bool adsEndSuccess = false;
  bool waitInterstitialMode = false;

  engine::FrameHandler videoPoll_;
  engine::Handler<> videoStarted_;
  engine::Handler<bool> videoFinished_;
  engine::FrameHandler interstitialPoll_;
  engine::Handler<> dismissed_;  ///< Attached while a request is pending.
  engine::Handler<> failed_;
  engine::Handler<> left_;
};

}  // namespace isles::shell
