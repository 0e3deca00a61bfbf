/*
 * Turns the command line into Options, or throws UsageError at the first argument it cannot take.
 * parseOptions walks the arguments once and hands the value after --size to parseSize, which
 * splits it at the first x and has parseSide check each half.
 */
#include "host/options.h"

#include <charconv>
#include <string>

namespace isles::host {
namespace {

constexpr int kMinSide = 120;
constexpr int kMaxSide = 8192;

std::optional<int> parseSide(std::string_view text) {
  int side = 0;
  const char* end = text.data() + text.size();
  // Text such as 720p stops the parse short of the end. Empty or overflowing text does reach it,
  // but leaves side at 0, which the lower bound refuses.
  const bool whole = std::from_chars(text.data(), end, side).ptr == end;
  return whole && side >= kMinSide && side <= kMaxSide ? std::optional(side) : std::nullopt;
}

}  // namespace

engine::Size parseSize(std::string_view text) {
  if (const auto cross = text.find('x'); cross != std::string_view::npos) {
    const auto width = parseSide(text.substr(0, cross));
    // Any further x lands in this half and fails there, as in 1280x720x2.
    const auto height = parseSide(text.substr(cross + 1));
    if (width && height) return {*width, *height};
  }
  throw UsageError("--size takes WxH, each from " + std::to_string(kMinSide) + " to " +
                   std::to_string(kMaxSide) + ", not '" + std::string(text) + "'");
}

Options parseOptions(std::span<const char* const> arguments) {
  Options options;
  for (auto next = arguments.begin(); next != arguments.end(); ++next) {
    const std::string_view option = *next;
    if (option == "--size") {
      if (++next == arguments.end()) throw UsageError("--size needs a size, such as 1280x720");
      options.size = parseSize(*next);
    } else if (option == "--fullscreen") {
      options.fullscreen = true;
    } else if (option == "--help") {
      options.help = true;
    } else {
      throw UsageError("unknown option '" + std::string(option) + "'; see --help");
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (options.size && options.fullscreen) {
    throw UsageError("--size and --fullscreen cannot be used together");
  }
  return options;
}

}  // namespace isles::host
