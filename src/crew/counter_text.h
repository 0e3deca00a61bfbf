#pragma once

#include <string>

namespace isles::crew {

/// An amount as the resource counters show it: "1000", "1.3K", "11K". Halves round up.
std::string convertText(int amount);

}  // namespace isles::crew
