#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_manager.h"
#include "engine/sound_manager.h"

namespace isles::shell {

enum class Track { house, battle, menu, water };

/// Registers the game's sounds and keeps account of which tracks are meant to be playing.
class Music {
 public:
  explicit Music(engine::SoundManager& sounds) : sounds_(sounds) {}

  /// The effects and the two tracks that stay loaded for the whole run.
  void add_assets_sounds();
  /// How the web edition has its sounds: every effect and every track, through the asset queue,
  /// which fetches them once the pictures of the pass are in.
  void addFromAssets(engine::AssetManager& assets);
  void load(Track track);
  /// In the application folder.
  static std::string pathOf(Track track);
  static std::string effectPath(std::string_view effect);
  static std::vector<std::string> effectPaths();
  void remove(Track track);

  /// A track that is meant to be playing is never restarted.
  void play_music(Track track);
  void stop_music(Track track);
  /// If any track but `except` is playing, it is stopped, and with it all other sound.
  void stop_all_music(std::optional<Track> except = {});
  void fadeIn(Track track, double ms = 1000);
  /// How a scene opens: this track alone, faded in over a second.
  void switchTo(Track track);

  bool gotSoundStatus() const { return !sounds_.muted(); }
  void changeSound() { sounds_.setMuted(!sounds_.muted()); }

 private:
  bool& playing(Track track) { return playing_.at(static_cast<std::size_t>(track)); }

  engine::SoundManager& sounds_;
  std::array<bool, 4> playing_{};
};

}  // namespace isles::shell
