#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device.h"

namespace isles::units {

/// `move` is the one animation of a small object.
enum class Ani {
  run,
  idle,
  jump,
  fall,
  down,
  wait,
  prebattle,
  win,
  to_run,
  special,
  kick,
  dead,
  shot,
  damage,
  attack,
  back,
  stun,
  awake,
  sleep,
  move,
};

inline constexpr std::array<std::string_view, 20> kAniNames{
    "run",  "idle", "jump", "fall",   "down",   "wait", "prebattle", "win",   "to_run", "special",
    "kick", "dead", "shot", "damage", "attack", "back", "stun",      "awake", "sleep",  "move"};

constexpr std::string_view nameOf(Ani ani) {
  return kAniNames.at(static_cast<std::size_t>(ani));
}

/// Where one part is at one step.
struct Pose {
  double angle = 0;  ///< Degrees, clockwise, unwrapped.
  double tx = 0;
  double ty = 0;
  bool operator==(const Pose&) const = default;
};

/// An animation as it is written: for each part, its poses by key step.
struct Keyframes {
  int steps = 0;
  std::vector<std::map<int, Pose>> keys;
};

/// An animation as it is played: every part at every step.
class PoseTable {
 public:
  explicit PoseTable(const Keyframes& keyframes);

  int steps() const { return static_cast<int>(poses_.size() / parts_); }
  /// The parts' poses, in draw order.
  std::span<const Pose> at(int step) const {
    return std::span(poses_).subspan(step * parts_, parts_);
  }

 private:
  std::size_t parts_;
  std::vector<Pose> poses_;
};

/// One pose file (docs/poses.md).
class Figure {
 public:
  /// Throws engine::AssetError with the file's name and line.
  Figure(std::string fileName, std::string_view text);

  /// In draw order.
  const std::vector<std::string>& parts() const { return parts_; }
  std::optional<std::size_t> partIndex(std::string_view part) const;
  std::vector<Ani> animations() const;
  /// Expanded on first use. Throws engine::AssetError if the figure has no such animation.
  const PoseTable& table(Ani ani) const;

 private:
  std::string fileName_;
  std::vector<std::string> parts_;
  std::map<Ani, Keyframes> keyframes_;
  mutable std::array<std::optional<PoseTable>, kAniNames.size()> tables_;
};

/// The figures of one run of the game, each read on first use and shared by all who play it.
class PoseLibrary {
 public:
  explicit PoseLibrary(const engine::ApplicationFolder& files) : files_(files) {}

  /// The figure of poses/<name>.pose.
  const Figure& figure(const std::string& name);

 private:
  const engine::ApplicationFolder& files_;
  std::map<std::string, Figure> figures_;
};

}  // namespace isles::units
