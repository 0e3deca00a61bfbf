#pragma once

#include <charconv>

namespace isles::engine {

/// Reads a number at the start of `first`..`last` as std::from_chars reads a double, to the very
/// same double, end and error, but quickly for the short decimals that the game's data files are
/// made of ("-118.5", "3", "0.25"): the browser's build reads those through 128-bit floating point
/// done in software, which made building a screen of posed figures take tens of milliseconds.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

}  // namespace isles::engine
