/*
 * Starts an advert, keeps the caller's callback, and looks each frame whether the advert is over.
 */
#include "shell/advert_wait.h"

#include <utility>

namespace isles::shell {

AdvertWait::AdvertWait(App& app, const engine::Node& owner)
    : app_(app), waiter_(app.frames(), owner, [this] { wait_f(); }) {}

bool AdvertWait::video(RewardZone zone, std::function<void(bool)> onEnd) {
  if (!app_.prepareAds(zone)) return false;
  onEnd_ = std::move(onEnd);
  waiter_.attach();
  return true;
}

bool AdvertWait::interstitial(std::function<void()> onEnd) {
  if (!app_.prepareAdsInterstitial()) return false;
  onEnd_ = [onEnd = std::move(onEnd)](bool) { onEnd(); };
  waiter_.attach();
  return true;
}

void AdvertWait::wait_f() {
  if (!app_.adverts().over()) return;
  // The handler is detached and onEnd_ emptied before the call, so the callback can itself ask for
  // another advert without losing the new callback.
  waiter_.detach();
  std::exchange(onEnd_, {})(app_.adverts().rewarded());
}

}  // namespace isles::shell
