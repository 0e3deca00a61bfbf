/*
 * Plays named sounds on channels, each with a voice or a wait for a sound that has not arrived.
 * The play methods all go through start(), which opens the channel; erasing a channel destroys its
 * voice and so stops it. update() counts on one call a frame: it drops finished channels, starts
 * loops whose sound has come and moves the fades on. Volume and holds are kept in the channel, so
 * they outlast muting and reach a voice that starts later.
 */
#include "engine/sound_manager.h"

#include <algorithm>
#include <cmath>

namespace isles::engine {
namespace {

constexpr unsigned kHeldByName = 1;
constexpr unsigned holdOf(PausedBy who) {
  // One bit for each reason, above the bit of a pause by name: a value of 0 gives 2, and 1 gives
  // 4.
  return 2U << static_cast<int>(who);
}

/// Thirty swords in one frame would only add up to one deafening sword.
constexpr int kMaxOverlap = 4;

}  // namespace

void SoundManager::load(const std::string& name, const std::string& path) {
  if (!sounds_.contains(name)) add(name, mixer_.load(path));
}

void SoundManager::add(const std::string& name, std::shared_ptr<Sound> sound) {
  sounds_[name] = std::move(sound);
}

void SoundManager::remove(std::string_view name) {
  stop(name);
  sounds_.erase(std::string(name));
}

void SoundManager::play(std::string_view name, double volume, double offsetMs) {
  stop(name);
  start(name, {volume, offsetMs});
}

void SoundManager::playFx(std::string_view name, double volume, double offsetMs) {
  if (std::ranges::count(channels_, name, &Channel::name) >= kMaxOverlap) {
    // New channels go to the end, so the first match is the oldest: a fifth overlapping sound cuts
    // off the first.
    channels_.erase(std::ranges::find(channels_, name, &Channel::name));
  }
  start(name, {volume, offsetMs});
}

void SoundManager::playLoop(std::string_view name, double volume) {
  stop(name);
  start(name, {.volume = volume, .loop = true});
}

void SoundManager::pause(std::string_view name) {
  for (Channel& channel : channels_) {
    if (channel.name == name) setHolds(channel, channel.holds | kHeldByName);
  }
}

void SoundManager::fade(std::string_view name, double from, double to, double ms) {
  for (Channel& channel : channels_) {
    if (channel.name != name) continue;
    channel.fade = Fade{from, to, ms};
    setVolume(channel, from);
  }
}

void SoundManager::pauseAll(PausedBy who) {
  for (Channel& channel : channels_) setHolds(channel, channel.holds | holdOf(who));
}

void SoundManager::resumeAll(PausedBy who) {
  // Clears one reason only: holds of 1 | 2 that lose the 2 are still 1, and the channel stays
  // paused.
  for (Channel& channel : channels_) setHolds(channel, channel.holds & ~holdOf(who));
}

void SoundManager::setMuted(bool muted) {
  muted_ = muted;
  // The volume itself is unchanged; setVolume() applies the new mute state to it, so unmuting
  // brings it back.
  for (Channel& channel : channels_) setVolume(channel, channel.volume);
}

bool SoundManager::allLoaded() const {
  return std::ranges::all_of(sounds_, [](const auto& named) { return named.second->loaded(); });
}

void SoundManager::update() {
  std::erase_if(channels_,
                [](const Channel& channel) { return channel.voice && channel.voice->finished(); });
  for (Channel& channel : channels_) {
    if (channel.waitingFor && channel.waitingFor->arrived()) {
      startVoice(channel, *std::exchange(channel.waitingFor, {}));
    }
    // While a channel is held or waits for its sound, its fade stands still.
    if (!channel.voice || !channel.fade || channel.holds != 0) continue;
    Fade& fade = *channel.fade;
    fade.elapsedMs += 1000.0 / kFramesPerSecond;
    // A fade of 50 ms from 1 to 0 stands at about 0.67 after one update; one of 0 ms ends at its
    // first.
    const double share = std::min(1.0, fade.elapsedMs / fade.ms);
    setVolume(channel, std::lerp(fade.from, fade.to, share));
    if (share == 1) channel.fade.reset();
  }
}

void SoundManager::start(std::string_view name, Playback playback) {
  const auto found = sounds_.find(name);
  if (found == sounds_.end()) {
    // The insertion succeeds only for a new name, so a missing sound is warned of once, not at
    // each play.
    if (missed_.emplace(name).second) {
      log_.warn("the sound " + std::string(name) + " is not loaded");
    }
    return;
  }
  const std::shared_ptr<Sound>& sound = found->second;
  if (!sound->arrived() && !playback.loop) return;  // Heard late, it would be out of place.
  Channel& channel = channels_.emplace_back();
  channel.name = name;
  channel.volume = playback.volume;
  channel.playback = playback;
  if (sound->arrived()) {
    startVoice(channel, *sound);
  } else {
    channel.waitingFor = sound;
  }
}

void SoundManager::startVoice(Channel& channel, Sound& sound) {
  Playback playback = channel.playback;
  // A loop may have waited since start(), and been faded, muted or paused meanwhile, so the
  // channel's present volume and holds count here.
  playback.volume = muted_ ? 0 : channel.volume;
  channel.voice = sound.play(playback);
  if (channel.holds != 0) channel.voice->setPaused(true);
}

void SoundManager::stop(std::string_view name) {
  std::erase_if(channels_, [&](const Channel& channel) { return channel.name == name; });
}

void SoundManager::setVolume(Channel& channel, double volume) const {
  channel.volume = volume;
  if (channel.voice) channel.voice->setVolume(muted_ ? 0 : volume);
}

void SoundManager::setHolds(Channel& channel, unsigned holds) {
  channel.holds = holds;
  if (channel.voice) channel.voice->setPaused(holds != 0);
}

}  // namespace isles::engine
