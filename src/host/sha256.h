#pragma once

#include <string>
#include <string_view>

namespace isles::host {

/// The SHA-256 of `bytes`, in lower-case hex: 64 digits.
std::string sha256(std::string_view bytes);

}  // namespace isles::host
