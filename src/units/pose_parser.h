#pragma once

#include "units/poses.h"

namespace isles::units {

struct PoseFile {
  std::vector<std::string> parts;
  std::map<Ani, Keyframes> animations;
};

/// Throws engine::AssetError with the file's name and line.
PoseFile parsePoseFile(const std::string& fileName, std::string_view text);

}  // namespace isles::units
