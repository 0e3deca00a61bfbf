#pragma once

#include <functional>

#include "shell/app.h"

namespace isles::shell {

/// A screen's side of an advert: asks for one, and calls back on the first frame after it is over.
/// When a request is refused, nothing happens and nothing is called. Between an accepted request
/// and its callback the screen should take no touches.
class AdvertWait {
 public:
  AdvertWait(App& app, const engine::Node& owner);

  bool video(RewardZone zone, std::function<void(bool rewarded)> onEnd);
  bool interstitial(std::function<void()> onEnd);
  bool waiting() const { return waiter_.attached(); }

 private:
  void wait_f();

  App& app_;
  std::function<void(bool)> onEnd_;
  engine::FrameHandler waiter_;
};

}  // namespace isles::shell
