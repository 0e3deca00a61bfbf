#pragma once

#include <filesystem>

#include "host/folders.h"
#include "support/fakes.h"

namespace isles::test {

constexpr engine::Size k4by3{640, 480};
constexpr engine::Size k16by9{1280, 720};
constexpr engine::Size kFullHd{1920, 1080};
constexpr engine::Size k20by9{2400, 1080};

/// The baked assets of this build.
std::filesystem::path appDir();

/// A device on which a seed and a list of taps give the same game every time. Only its application
/// folder is real.
struct TestHost {
  explicit TestHost(engine::Size screen = k16by9, unsigned seed = 1)
      : random(seed), device{clock, random,  log,    files,         userFiles, graphics,
                             mixer, browser, videos, interstitials, screen} {}
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  FakeClock clock;
  FakeRandom random;
  FakeLog log;
  host::DiskApplicationFolder files{appDir()};
  MemoryFolder userFiles;
  FakeGraphics graphics;
  FakeMixer mixer;
  FakeBrowser browser;
  FakeVideos videos;
  FakeInterstitials interstitials;
  engine::Device device;
};

}  // namespace isles::test
