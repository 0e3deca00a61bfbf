#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/geometry.h"

namespace isles::host {

class UsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::optional<engine::Size> size;  ///< Of the window; by default one that suits the desktop.
  bool fullscreen = false;
  bool help = false;
};

inline constexpr std::string_view kUsage =
    "Usage: ninety-isles [--size WxH | --fullscreen]\n"
    "\n"
    "Rule a viking sea realm, gather crews and take ninety islands.\n"
    "\n"
    "  --size WxH    open a window of that size, such as 1280x720\n"
    "  --fullscreen  fill the screen\n"
    "  --help        show this text\n"
    "\n"
    "The game is saved in $XDG_DATA_HOME/ninety-isles (~/.local/share/ninety-isles).\n";

/// Reads "1280x720". Throws UsageError.
engine::Size parseSize(std::string_view text);

/// The arguments are those after the program's name. Throws UsageError.
Options parseOptions(std::span<const char* const> arguments);

}  // namespace isles::host
