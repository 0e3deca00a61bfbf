#pragma once

#include <filesystem>

#include "engine/device.h"
#include "host/advert_stand_ins.h"
#include "host/main_loop.h"
#include "host/mixer.h"
#include "host/renderer.h"
#include "host/seeded_random.h"
#include "host/system.h"
#include "host/window.h"

// The device's own types: host/desktop/device_types.h or host/browser/device_types.h, as the build
// chooses the device.
#include ISLES_DEVICE_TYPES

namespace isles::host {

/// The desktop or the browser as the game's device. It must outlive the application that is made on
/// it.
class Host {
 public:
  /// Opens the window. Throws, with a message fit to show, if the game cannot run here.
  /// `interstitialCards` is a build setting: see AdvertStandIns.
  Host(const Options& options, std::filesystem::path appDir, std::filesystem::path userDir,
       bool interstitialCards = false);

  engine::Device& device() { return device_; }

  /// Runs the application until the window is closed or a signal asks it to end. An exception
  /// passes through without the application being closed: one that can save does so itself before
  /// it throws.
  void run(engine::Application& application) { loop(application).run(); }
  /// For a caller that wants to act between two turns.
  MainLoop loop(engine::Application& application);

 private:
  [[no_unique_address]] DeviceHints hints_;
  SystemClock clock_;
  SeededRandom random_;
  StderrLog log_;
  ApplicationFiles files_;
  UserFiles userFiles_;
  Window window_;
  Renderer renderer_{window_.handle(), files_, uploadAllowance()};
  Mixer mixer_{files_, log_};
  SystemBrowser browser_;
  AdvertStandIns adverts_;
  engine::Device device_;
};

}  // namespace isles::host
