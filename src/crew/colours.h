#pragma once

#include "engine/draw_list.h"

namespace isles::crew {

// The tints of this folder's texts.
constexpr engine::Colour kYellow = 0xFFDE3C;
constexpr engine::Colour kRed = 0xFF7A4D;
constexpr engine::Colour kGreen = 0x8CF04C;
constexpr engine::Colour kRuneViolet = 0xDDA8FF;

}  // namespace isles::crew
