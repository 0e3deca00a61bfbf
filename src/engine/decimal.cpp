#include "engine/decimal.h"

#include <array>
#include <cstdint>

namespace isles::engine {
namespace {

/// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> kTens{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
/// The largest whole number below which a double holds every whole number exactly.
constexpr std::uint64_t kExact = std::uint64_t{1} << 53;

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
  // Digits, a point and digits, with a minus before: as a whole number and a count of decimals,
  // both held exactly, their quotient is the nearest double, as the division rounds once.
  const char* at = first;
  const bool negative = at != last && *at == '-';
  if (negative) ++at;
  std::uint64_t digits = 0;
  int decimals = 0;
  int count = 0;
  bool exact = true;
  const auto take = [&](char c) {
    ++count;
    if (digits >= kExact / 10) {
      exact = false;
      return;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  };
  for (; at != last && isDigit(*at); ++at) take(*at);
  bool pointed = false;
  if (count > 0 && at != last && *at == '.') {
    pointed = true;
    for (++at; at != last && isDigit(*at); ++at, ++decimals) take(*at);
  }
  // A point with no digit on one side of it, an exponent, a name such as "inf", too many digits or
  // too many decimals: the long way, which also gives every error.
  const bool plain = at == last || (*at != 'e' && *at != 'E' && *at != '.');
  if (count == 0 || (pointed && decimals == 0) || !exact || !plain ||
      decimals >= std::ssize(kTens)) {
    return std::from_chars(first, last, value);
  }
  const double quotient = static_cast<double>(digits) / kTens[static_cast<std::size_t>(decimals)];
  value = negative ? -quotient : quotient;
  return {at, std::errc{}};
}

}  // namespace isles::engine
