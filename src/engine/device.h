#pragma once

// All that the game knows of the device it runs on. host/ implements it on SDL, and the tests
// implement it without a window.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/advert_services.h"
#include "engine/geometry.h"
#include "engine/touch.h"

namespace isles::engine {

constexpr int kFramesPerSecond = 60;

/// A file of the application folder, or something in one, is missing or broken. The message names
/// it and is fit to show.
class AssetError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A file of the player's is there but cannot be read now, for its permissions or a failing disk:
/// nothing tells that it is damaged. The message names it, and why.
class Unreadable : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Something that the game never wrote, such as a folder, stands at the name of a file of the
/// player's, and keeps a write from replacing it.
class InTheWay : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since 1970.
  virtual double wallTime() const = 0;
  /// Milliseconds since the application started; never set back.
  virtual double uptime() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  /// Uniform in [0, 1).
  virtual double next() = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  /// One line about a trouble that the game lives through.
  virtual void warn(const std::string& message) = 0;
};

/// A file of the application folder on its way. The device fills it in between frames.
class PendingFile {
 public:
  using Next = std::function<void()>;

  /// Whether the file is here. Throws AssetError if it cannot come.
  bool ready() const;
  /// Once it is ready.
  const std::string& contents() const { return contents_.value(); }
  /// Calls `next` once the file has come or cannot come: at once, if that is so already.
  void then(Next next);

  void arrive(std::string contents);
  void fail(std::string message);

 private:
  void settle();

  std::optional<std::string> contents_;
  std::optional<std::string> failure_;
  std::vector<Next> waiting_;
};

/// Whether a scene waits for a file, or it is fetched ahead of need: a device whose files have far
/// to come lets every file that a scene waits for go before those.
enum class Need { waited, ahead };

/// How many files ahead of need are on their way at once, and how many of their pieces a line that
/// shares them has on it: enough to keep it busy, and few enough that a scene that opens meanwhile
/// waits little for what is on its way.
inline constexpr std::size_t kAheadAtOnce = 2;

/// The read-only files that ship with the game, by relative path.

class ApplicationFolder {
 public:
  virtual ~ApplicationFolder() = default;
  /// Throws AssetError.
  virtual std::string read(const std::string& path) const = 0;
  /// For a file that a scene queues, which may have far to come. This one is read at once. A file
  /// that is asked for again while it is on its way comes once, and is waited for from then on if
  /// either asks so: so one fetched ahead of need is raised.
  virtual std::shared_ptr<PendingFile> fetch(const std::string& path, Need need);
  /// From now on the files fetched ahead of need come in the order of the first of these that
  /// begins their paths, and those that none begins after them all.
  virtual void rankAhead(const std::vector<std::string>& /*prefixes*/) {}
  /// Whether its files come over a network, which may be slow, rather than from this computer.
  virtual bool overNetwork() const { return false; }
  /// Whether the device says that it waits out a trouble of its files' line, such as a network
  /// that is gone, and tries again until it is over: nothing is slow meanwhile, only stopped.
  virtual bool waitingForNetwork() const { return false; }
  /// The first scene, the title, is up with all that it waited for, once a run: a device may then
  /// do what it held back behind it.
  virtual void firstSceneUp() {}
};

/// A file that could not be kept under a new name for want of room, and is gone: its name is free,
/// and what it held is lost.
class FileDropped : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A file that could not be written for want of room on its disk.
class NoRoom : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The player's own few small files. Each operation is durable once it returns, and throws
/// std::runtime_error when it fails.
class UserFolder {
 public:
  /// The largest file that a folder reads, and so the largest that the game writes: a larger one
  /// is taken for a file it never wrote. Far above any record that its own keys make.
  static constexpr std::size_t kLargestFile = 1 << 20;

  virtual ~UserFolder() = default;
  /// Nothing if there is no such file. Throws if what stands there is no file that the game could
  /// have written: something else, or one larger than kLargestFile; Unreadable if it may be one.
  virtual std::optional<std::string> read(const std::string& name) const = 0;
  /// Atomic: the file is replaced whole or stays as it was. Throws InTheWay if what stands there
  /// cannot be replaced by a file, NoRoom if the disk has too little room for it.
  virtual void write(const std::string& name, const std::string& contents) = 0;
  /// Writes a file under a name that nothing has yet. Changes nothing and gives false if something,
  /// whatever it is, is named so already. This one looks, and then writes; throws Unreadable if it
  /// cannot tell.
  virtual bool writeNew(const std::string& name, const std::string& contents);
  /// Removes the file, if one is there.
  virtual void remove(const std::string& name) = 0;
  /// Atomic. Changes nothing and gives false if something, whatever it is, is named `to` already.
  /// A folder that has no room for the file under its new name may drop it instead, and throw
  /// FileDropped.
  virtual bool renameToNew(const std::string& from, const std::string& to) = 0;
  /// Why a copy of the game elsewhere, such as on another computer that shares this folder, could
  /// play on it unseen, in words fit to show; empty where none can.
  virtual std::string unguarded() const { return {}; }
};

class Texture {
 public:
  virtual ~Texture() = default;
  /// Of its png, in the application folder.
  virtual const std::string& path() const = 0;
  /// Whether loading has finished. Throws AssetError if it failed.
  virtual bool ready() = 0;
  /// Whether its file has come, so that all that is left is the device's own work on it.
  virtual bool fetched() { return ready(); }
  /// A scene waits for it from now on: a device that spreads the loading over frames may give it
  /// more of each, and one whose files have far to come lets its file go first.
  virtual void waitedFor() {}
};

class Graphics {
 public:
  virtual ~Graphics() = default;
  /// Starts loading a picture of the application folder, by the path of its png, which a scene
  /// waits for. It is an error if it isn't of that size.
  std::shared_ptr<Texture> load(const std::string& path, Size size) {
    return load(path, size, Need::waited);
  }
  /// The same, with its file fetched as `need` says: one ahead of need stays so, joining what is
  /// on its way already, until Texture::waitedFor().
  virtual std::shared_ptr<Texture> load(const std::string& path, Size size, Need need) = 0;
  /// Says that the picture will be loaded soon, so that a device whose files have far to come can
  /// start fetching it now, as `need` says. What it gives must be kept until then.
  virtual std::shared_ptr<const void> expect(const std::string& /*path*/, Need /*need*/) {
    return {};
  }
  /// Whether the game is starting: until its first scene opens, nothing is shown but the loader,
  /// so a device that spreads the loading over frames may give what a scene waits for more of
  /// each.
  virtual void setStarting(bool /*starting*/) {}
};

/// One playing of a sound. Destroying it stops it.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void setVolume(double volume) = 0;
  virtual void setPaused(bool paused) = 0;
  virtual bool finished() const = 0;
};

struct Playback {
  double volume = 1;
  double offsetMs = 0;
  bool loop = false;
};

class Sound {
 public:
  virtual ~Sound() = default;
  /// Never null. A sound that is still decoding starts when it can; a missing one is finished at
  /// once. The voice may outlive the sound.
  virtual std::unique_ptr<Voice> play(const Playback& playback) = 0;
  /// Whether loading has finished. A sound that cannot be loaded is silent, and has finished.
  virtual bool loaded() const = 0;
  /// Whether it is here to be played. Only one that still has to come over the network is not; one
  /// that is being decoded has, and is heard as soon as it can be.
  virtual bool arrived() const { return true; }
};

class Mixer {
 public:
  virtual ~Mixer() = default;
  /// Starts loading an mp3 of the application folder, without waiting for it. Never null.
  virtual std::shared_ptr<Sound> load(const std::string& path) = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(const std::string& address) = 0;
};

struct Device {
  Clock& clock;
  Random& random;
  Log& log;
  ApplicationFolder& files;
  UserFolder& userFiles;
  Graphics& graphics;
  Mixer& mixer;
  Browser& browser;
  RewardedVideoService& videos;
  InterstitialService& interstitials;
  Size screen;  ///< In device pixels.
};

class DrawList;

/// What a host runs. All calls come from one thread, and never from within one another.
class Application {
 public:
  virtual ~Application() = default;
  /// The host's own frame: kFramesPerSecond of them a second, in the background too.
  virtual void frame() = 0;
  /// The host's turn is over: the frames that it ran have been drawn and shown, if there was
  /// anything to see. Work that the application leaves until after this falls in a later turn,
  /// and so in a later frame of the display than theirs.
  virtual void turnEnded() {}
  /// `Device::screen` has settled.
  virtual void resized() = 0;
  virtual void touch(const Touch& touch) = 0;
  virtual void deactivate() = 0;
  virtual void activate() = 0;
  /// The application is about to end in an orderly way.
  virtual void close() = 0;
  /// Why the last save failed; empty if it did not, or if nothing has been saved.
  virtual std::string saveFailure() const { return {}; }
  /// The space in which touches are given and the draw list is filled.
  virtual Size stageSize() const = 0;
  virtual void draw(DrawList& list) const = 0;
};

}  // namespace isles::engine
