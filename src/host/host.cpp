/*
 * Makes the parts of the game's device, gathers them in one engine::Device, and lends them to a
 * main loop.
 */
#include "host/host.h"

#include <random>
#include <utility>

#include "host/letterbox.h"

namespace isles::host {

// Members are initialised in the order that host.h declares them, not in the order written here.
// The renderer takes the window's handle and adverts_ takes the renderer, so moving a declaration
// could hand over a member that isn't made yet.
Host::Host(const Options& options, std::filesystem::path appDir, std::filesystem::path userDir,
           bool interstitialCards)
    : random_(std::random_device{}()),
      files_(std::move(appDir)),
      userFiles_(std::move(userDir)),
      window_(options, files_),
      adverts_(files_, renderer_, interstitialCards),
      device_{.clock = clock_,
              .random = random_,
              .log = log_,
              .files = files_,
              .userFiles = userFiles_,
              .graphics = renderer_,
              .mixer = mixer_,
              .browser = browser_,
              .videos = adverts_.videos(),
              .interstitials = adverts_.interstitials(),
              .screen = playableScreen(window_.sizeInPixels())} {
  returnLargeBlocks();
}

// The loop keeps references to the application and to this host's members, so both must outlive
// it.
MainLoop Host::loop(engine::Application& application) {
  return {application, window_, renderer_, adverts_, device_.screen};
}

}  // namespace isles::host
