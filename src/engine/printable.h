#pragma once

#include <string>
#include <string_view>

namespace isles::engine {

/// A piece of a file, fit to stand in a message whatever it holds: in double quotes, printable
/// ASCII as it is and any other byte as \xNN, cut short after a few dozen.
std::string printable(std::string_view text);

}  // namespace isles::engine
