#pragma once

#include <array>
#include <string>

#include "engine/signal.h"

namespace isles::engine {

/// Shows videos that pay a reward. Its reports arrive between frames.
class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;
  virtual bool supported() const = 0;
  virtual bool isIos() const = 0;
  virtual void configure(const std::string& options, const std::string& appId,
                         const std::array<std::string, 3>& zones) = 0;
  virtual bool available(const std::string& zone) const = 0;
  virtual void show(const std::string& zone) = 0;

  Signal<> started;
  Signal<bool> finished;  ///< Whether it was watched to the end.
};

/// Shows full-screen adverts. Its reports arrive between frames.
class InterstitialService {
 public:
  virtual ~InterstitialService() = default;
  virtual bool supported() const = 0;
  virtual void initialise(const std::string& appId) = 0;
  /// Fetches an advert without showing it. False if that fails at once.
  virtual bool request(const std::string& unit) = 0;
  virtual bool ready() const = 0;
  virtual void show() = 0;

  Signal<> dismissed;
  Signal<> failed;
  Signal<> leftApplication;
};

}  // namespace isles::engine
