#include "units/puppet.h"

#include <stdexcept>

#include "engine/numbers.h"

namespace isles::units {

Puppet::Puppet(shell::App& app, const Figure& figure, Ani first, const PictureOf& pictureOf)
    : DataF(app),
      skin(add()),
      figure_(figure),
      firstMovingPart_(figure.parts()[0] == kShadow ? 1 : 0) {
  for (const std::string& name : figure.parts()) parts_.push_back(&_sp(skin, pictureOf(name)));
  play(first);
  pose(0);
}

void Puppet::play(Ani ani) {
  table_ = &figure_.table(ani);
  ani_ = ani;
  loop = ani == Ani::run || ani == Ani::idle;
  step = 0;
  isCompleted = false;
  animation_frame_ = true;
}

void Puppet::do_animation() {
  animation_frame_ = !animation_frame_;
  if (animation_frame_) return;
  // The battle skips ahead in a stun, which some figures have fewer steps of.
  step = std::min(step, move_length());
  pose(firstMovingPart_);
  if (step < move_length()) {
    ++step;
  } else if (loop) {
    step = 0;
  } else {
    isCompleted = true;
  }
}

void Puppet::pose(std::size_t firstPart) {
  const auto poses = table_->at(step);
  for (std::size_t i = firstPart; i < parts_.size(); ++i) {
    parts_[i]->moveTo({poses[i].tx, poses[i].ty});
    parts_[i]->rotation = toRadians(poses[i].angle);
  }
}

engine::Image& Puppet::part(std::string_view name) const {
  const auto index = figure_.partIndex(name);
  if (!index) throw std::logic_error("the figure has no part " + std::string(name));
  return *parts_[*index];
}

void Puppet::shiftPicture(std::string_view name, engine::Point by) {
  engine::Point& centre = part(name).pivot;
  centre = {centre.x - by.x, centre.y - by.y};
}

}  // namespace isles::units
