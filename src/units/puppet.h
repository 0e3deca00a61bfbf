#pragma once

#include <functional>
#include <vector>

#include "shell/data_f.h"
#include "units/poses.h"

namespace isles::units {

/// The name of the part that lies on the ground.
constexpr std::string_view kShadow = "s";

/// Gives the name of the picture that a part shows.
using PictureOf = std::function<std::string(const std::string& part)>;

/// A cut-out figure and its pose player: what units and small objects have in common. The puppet
/// itself stays at its layer's origin; `skin` is what is moved, mirrored and hidden.
class Puppet : public shell::DataF {
 public:
  /// Call once a frame, before anything that reads `step` or `isCompleted`. Every second call
  /// shows a step, beginning with the first after an animation starts; so each value of `step` is
  /// seen on two frames, and N steps complete on call 2N - 1.
  void do_animation();

  Ani ani() const { return ani_; }
  /// The last step.
  int move_length() const { return table_->steps() - 1; }
  const Figure& figure() const { return figure_; }

  bool hasPart(std::string_view name) const { return figure_.partIndex(name).has_value(); }
  /// The part must exist.
  engine::Image& part(std::string_view name) const;

  engine::Container& skin;
  int step = 0;  ///< The next to be shown. Owners may move it.
  bool loop = false;
  bool isCompleted = false;  ///< The last step has been shown, and is held.

 protected:
  /// Builds the body, in the first pose of `first`. The shadow keeps that pose for good.
  Puppet(shell::App& app, const Figure& figure, Ani first, const PictureOf& pictureOf);

  /// Starts an animation at step 0. The body stays as it is until do_animation.
  void play(Ani ani);
  /// Moves a part's picture away from the point about which the part turns.
  void shiftPicture(std::string_view name, engine::Point by);

 private:
  void pose(std::size_t firstPart);

  const Figure& figure_;
  std::vector<engine::Image*> parts_;
  std::size_t firstMovingPart_;
  Ani ani_ = Ani::idle;
  const PoseTable* table_ = nullptr;
  bool animation_frame_ = true;  ///< The next call shows a step.
};

}  // namespace isles::units
