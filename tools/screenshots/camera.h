#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/desktop/snapshot.h"
#include "support/player.h"

namespace isles::screenshots {

/// Starts the games of one tour, and saves their frames as `<tour>-<name>.png`.
class Camera {
 public:
  /// `stem` is the folder and the tour's name.
  Camera(std::filesystem::path stem, engine::Size screen);

  /// A game on the title screen, in place of the one before.
  test::Player& launch(const shell::Record& saved, bool web = false);

  void shoot(const std::string& name);
  void shoot(const std::string& name, const engine::DrawList& frame);
  /// Plays on for that many frames first.
  void shootAfter(int frames, const std::string& name);
  /// `count` numbered pictures, that many frames apart.
  void film(const std::string& name, int count, int frames);

 private:
  std::filesystem::path stem_;
  engine::Size screen_;
  std::unique_ptr<test::Player> player_;
  host::Snapshot snapshot_{test::appDir()};
};

/// Two digits, so that files sort by their numbers.
std::string numbered(const std::string& name, int number);

}  // namespace isles::screenshots
