#pragma once

#include "units/puppet.h"

namespace isles::units {

/// A small object that plays its figure's `move`: a weapon stuck in the ground, the horn blower.
class MoveBase : public Puppet {
 public:
  MoveBase(shell::App& app, const Figure& figure, engine::Point at, const PictureOf& pictureOf)
      : Puppet(app, figure, Ani::move, pictureOf) {
    skin.moveTo(at);
  }

  /// One whose parts all show the same picture.
  MoveBase(shell::App& app, const Figure& figure, engine::Point at, const std::string& picture)
      : MoveBase(app, figure, at, [&](const std::string&) { return picture; }) {}

  using Puppet::play;

  int lifetime = 60;  ///< Frames for which its owner keeps it once it has completed.
};

/// The stars that circle a stunned figure's head.
class StunStars : public MoveBase {
 public:
  StunStars(shell::App& app, PoseLibrary& poses, engine::Point at)
      : MoveBase(app, poses.figure("stun_stars"), at, "ic_stun") {
    loop = true;
  }
};

}  // namespace isles::units
