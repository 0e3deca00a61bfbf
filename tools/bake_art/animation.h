#pragma once

#include <string>

#include <pugixml.hpp>

namespace isles::bake {

struct Frame {
  int index = 0;
  int count = 1;
};

/// The value of an <animate> or <animateTransform> element at one frame of a clip.
std::string sampleAnimation(pugi::xml_node animation, Frame frame);

}  // namespace isles::bake
