#pragma once

#include <string>

#include "bake_art/animation.h"
#include "bake_art/library.h"

namespace isles::bake {

/// A plain SVG document showing `element` through `viewBox`: uses are inlined, variables replaced
/// and animations sampled. It holds only what the element needs, so it changes only when the
/// picture does.
std::string flatten(const Library& library, pugi::xml_node element, const std::string& viewBox,
                    Frame frame);

}  // namespace isles::bake
