#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device.h"

namespace isles::engine {

/// Who has paused everything. A sound goes on only when each has resumed it, so that coming back
/// from the background doesn't wake the music behind a pause panel.
enum class PausedBy { game, system };

/// Plays sounds by name. A name that isn't loaded is warned of once, and otherwise ignored. A sound
/// that has not arrived yet is silent, and a loop of it starts once it has, if it is still meant to
/// be playing: a track that comes late is heard from then on, faded in as it would have been.
class SoundManager {
 public:
  SoundManager(Mixer& mixer, Log& log) : mixer_(mixer), log_(log) {}

  /// Starts loading a file, unless the name is taken. Nothing needs to wait for it.
  void load(const std::string& name, const std::string& path);
  void add(const std::string& name, std::shared_ptr<Sound> sound);
  /// Also stops it.
  void remove(std::string_view name);

  /// Plays the sound once, cutting off its earlier plays.
  void play(std::string_view name, double volume = 1, double offsetMs = 0);
  /// Plays the sound once, over its earlier plays.
  void playFx(std::string_view name, double volume = 1, double offsetMs = 0);
  /// Plays the sound without end, from its start.
  void playLoop(std::string_view name, double volume = 1);
  /// Holds the sound until it is played anew; resumeAll doesn't wake it.
  void pause(std::string_view name);
  void fade(std::string_view name, double from, double to, double ms);

  /// Holds what is playing now. Sounds that start later are heard.
  void pauseAll(PausedBy who = PausedBy::game);
  void resumeAll(PausedBy who = PausedBy::game);
  void stopAll() { channels_.clear(); }

  bool muted() const { return muted_; }
  void setMuted(bool muted);
  /// Whether every sound that it knows has loaded.
  bool allLoaded() const;

  /// Call once a frame: moves the fades on and forgets finished sounds.
  void update();

 private:
  struct Fade {
    double from;
    double to;
    double ms;
    double elapsedMs = 0;
  };

  struct Channel {
    std::string name;
    std::unique_ptr<Voice> voice;  ///< None while it waits for its sound to arrive.
    std::shared_ptr<Sound> waitingFor;
    Playback playback;
    double volume = 1;
    unsigned holds = 0;  ///< One bit for each reason to be paused.
    std::optional<Fade> fade;
  };

  void start(std::string_view name, Playback playback);
  void startVoice(Channel& channel, Sound& sound);
  void stop(std::string_view name);
  void setVolume(Channel& channel, double volume) const;
  static void setHolds(Channel& channel, unsigned holds);

  Mixer& mixer_;
  Log& log_;
  std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds_;
  std::set<std::string> missed_;
  std::vector<Channel> channels_;
  bool muted_ = false;
};

}  // namespace isles::engine
