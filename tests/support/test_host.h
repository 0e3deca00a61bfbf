#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "host/folders.h"
#include "support/fakes.h"

namespace isles::test {

constexpr engine::Size k4by3{640, 480};
constexpr engine::Size k16by9{1280, 720};
constexpr engine::Size kFullHd{1920, 1080};
constexpr engine::Size k20by9{2400, 1080};

/// The baked assets of this build.
std::filesystem::path appDir();

/// The baked assets, of which a test may break some.
class BuiltFiles : public HeldFetches {
 public:
  std::string read(const std::string& path) const override;

  /// The paths of files that are found broken from now on.
  std::set<std::string> broken;
  /// Whether they are to be taken for files that come over a network, as the browser's do.
  bool network = false;

  /// Whether a waited file has no answer, as without a network.
  bool offline = false;

  bool overNetwork() const override { return network; }
  bool waitingForNetwork() const override { return offline; }

 private:
  host::DiskApplicationFolder disk_{appDir()};
};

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
  BuiltFiles files;
  MemoryFolder userFiles;
  FakeGraphics graphics;
  FakeMixer mixer;
  FakeBrowser browser;
  FakeVideos videos;
  FakeInterstitials interstitials;
  engine::Device device;
};

}  // namespace isles::test
