#pragma once

#include <array>
#include <string>

namespace isles::shell {

/// What the advert services know this game by, on one platform.
struct AdvertIds {
  std::string videoApp;
  std::array<std::string, 3> videoZones;
  std::string interstitialApp;
  std::string interstitialUnit;
};

/// An empty address opens nothing.
struct Links {
  std::string webSite;
  std::string socialPage;
  std::string storePage;
  std::string account;
};

/// The build settings. game/ supplies the build's own; a test may pass any.
struct Settings {
  bool webVersion = false;
  bool deviceAndroid = true;
  AdvertIds android;
  AdvertIds ios;
  Links links;
};

}  // namespace isles::shell
