#pragma once

// The pieces of a device that has no window, no speaker and no disk.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/device.h"
#include "host/seeded_random.h"

namespace isles::test {

class FakeClock : public engine::Clock {
 public:
  double wallTime() const override { return launchedAt + sinceLaunch; }
  double uptime() const override { return sinceLaunch; }
  void advance(double ms) { sinceLaunch += ms; }
  void relaunch() {
    launchedAt = wallTime();
    sinceLaunch = 0;
  }

  double launchedAt = 1'800'000'000'000;
  double sinceLaunch = 0;
};

/// Seeded, but a test may dictate the next few numbers.
class FakeRandom : public engine::Random {
 public:
  explicit FakeRandom(unsigned seed) : seeded_(seed) {}
  double next() override;

  std::deque<double> forced;

 private:
  host::SeededRandom seeded_;
};

/// A warning throws, and so fails the test, unless the test expects warnings.
class FakeLog : public engine::Log {
 public:
  void warn(const std::string& message) override;

  bool expectWarnings = false;
  std::vector<std::string> warnings;
};

class MemoryFolder : public engine::UserFolder {
 public:
  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& contents) override;
  bool renameToNew(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) override;

  std::map<std::string, std::string> files;
  /// Hears of each file that has just been written.
  std::function<void(const std::string&)> onWrite;
  /// While it is set, every write and rename fails for this cause.
  std::string failure;
};

/// An application folder whose fetches arrive at once, unless `slow`: then only when the test
/// delivers them.
class HeldFetches : public engine::ApplicationFolder {
 public:
  /// One that is on its way already comes once, as a device's does, and is raised if it is waited
  /// for.
  std::shared_ptr<engine::PendingFile> fetch(const std::string& path, engine::Need need) override;
  void rankAhead(const std::vector<std::string>& prefixes) override { ranked = prefixes; }
  void firstSceneUp() override { ++firstSceneUps; }
  /// Hands over what has been fetched so far; or only the files whose paths begin with `prefix`.
  void deliver(const std::string& prefix = {});

  /// The paths on their way, in the order of fetching.
  std::vector<std::string> coming() const;

  bool slow = false;
  /// Every path fetched, in order.
  std::vector<std::string> asked;
  /// Those of them that were fetched ahead of need.
  std::vector<std::string> askedAhead;
  /// Those on their way ahead of need that a scene then waited for.
  std::vector<std::string> raised;
  /// Every path that a scene came to wait for, asked for anew or raised, in order.
  std::vector<std::string> waits;
  std::vector<std::string> ranked;
  /// How often the game has said that its first scene is up.
  int firstSceneUps = 0;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<engine::PendingFile>>> fetched_;
};

/// An application folder made of strings.
class MemoryFiles : public HeldFetches {
 public:
  std::string read(const std::string& path) const override;

  std::map<std::string, std::string> files;
};

/// Decodes nothing. Its textures are ready at once, unless `stalled` or `held`.
class FakeGraphics : public engine::Graphics {
 public:
  using engine::Graphics::load;
  std::shared_ptr<engine::Texture> load(const std::string& path, engine::Size size,
                                        engine::Need need) override;
  void setStarting(bool now) override { starting = now; }
  /// The paths of the textures that are still held, in the order of loading.
  std::vector<std::string> alive();

  bool stalled = false;
  /// The paths of pictures that are not ready until they leave it, their files here: as if the
  /// device were still decoding them. A `stalled` one waits for its file.
  std::set<std::string> held;
  /// How often each picture was asked whether it is ready, by path: a device uploads as it is.
  std::map<std::string, int> asked;
  /// As the game last said.
  bool starting = false;
  /// The paths of pictures that turn out to be broken when they have loaded.
  std::set<std::string> broken;
  /// The paths of the textures that a scene has said it waits for, in the order it said so.
  std::vector<std::string> waitedFor;
  /// The paths of the textures loaded ahead of need, in the order of loading.
  std::vector<std::string> loadedAhead;

 private:
  std::vector<std::weak_ptr<engine::Texture>> textures_;
};

/// Keeps a log of what is played, by file name without folder or ending. Sounds never finish by
/// themselves. They are loaded at once, unless `holdBack`: then they are on their way until
/// deliver().
class FakeMixer : public engine::Mixer {
 public:
  struct Playing {
    std::string name;
    double volume = 1;
    bool paused = false;
  };

  std::shared_ptr<engine::Sound> load(const std::string& path) override;

  void deliver();

  int timesPlayed(const std::string& name) const;
  /// The loudness at which the sound can be heard now; 0 if it is stopped, paused or muted.
  double heard(const std::string& name) const;

  std::vector<std::string> loaded;  ///< Paths.
  std::vector<std::string> played;
  engine::Playback lastPlayback;
  bool holdBack = false;

 private:
  class Sound;
  class Voice;
  std::vector<const Playing*> playing_;
  std::vector<std::shared_ptr<bool>> heldBack_;
};

class FakeBrowser : public engine::Browser {
 public:
  void open(const std::string& address) override { opened.push_back(address); }

  std::vector<std::string> opened;
};

/// What becomes of the adverts that the game asks for.
enum class Advert {
  unsupported,
  neverComes,
  watched,  ///< Shown, and over a few frames later.
  skipped,  ///< Likewise, but a video ends without success.
  manual,   ///< Shown, until the test itself sends the report that ends it.
};

class FakeVideos : public engine::RewardedVideoService {
 public:
  bool supported() const override { return outcome != Advert::unsupported; }
  bool isIos() const override { return false; }
  void configure(const std::string&, const std::string&,
                 const std::array<std::string, 3>&) override {}
  bool available(const std::string&) const override { return outcome > Advert::neverComes; }
  void show(const std::string& zone) override;
  /// Sends the reports that are due between two frames.
  void update();

  Advert outcome = Advert::watched;
  std::vector<std::string> shown;  ///< Zones.

 private:
  std::optional<int> framesShown_;
};

class FakeInterstitials : public engine::InterstitialService {
 public:
  bool supported() const override { return outcome != Advert::unsupported; }
  void initialise(const std::string&) override {}
  bool request(const std::string&) override { return requested_ = true; }
  bool ready() const override { return requested_ && outcome > Advert::neverComes; }
  void show() override;
  void update();

  Advert outcome = Advert::unsupported;
  int shown = 0;

 private:
  bool requested_ = false;
  std::optional<int> framesShown_;
};

}  // namespace isles::test
