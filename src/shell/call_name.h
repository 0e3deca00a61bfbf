#pragma once

#include <string_view>

namespace isles::shell {

/// The name by which a screen knows a button that it made and a test taps it. Each is a constant
/// in the `calls.h` of the screen's library, or of the lowest library that all its screens see, so
/// that a name that is misspelt doesn't compile.
class CallName {
 public:
  consteval explicit CallName(const char* text) : text_(text) {}

  constexpr std::string_view text() const { return text_; }
  friend constexpr bool operator==(CallName, CallName) = default;

 private:
  std::string_view text_;
};

}  // namespace isles::shell
