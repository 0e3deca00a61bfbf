#pragma once

// std::from_chars for floating point, for a standard library that reads only whole numbers. It
// takes what the standard's takes in its general format: no leading space or plus sign, no
// hexadecimal, and a number that does not fit leaves the value alone.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace fill_in {

/// The end of the longest number in the general format that begins at `first`, or `first`.
inline const char* numberEnd(const char* first, const char* last) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  const auto word = [&](const char* name) {
    const size_t length = strlen(name);
    if (static_cast<size_t>(last - at) < length) return false;
    for (size_t i = 0; i < length; ++i) {
      if (tolower(static_cast<unsigned char>(at[i])) != name[i]) return false;
    }
    at += length;
    return true;
  };
  if (word("infinity") || word("inf")) return at;
  if (word("nan")) {
    const char* close = at;
    if (close != last && *close == '(') {
      ++close;
      while (close != last && (isalnum(static_cast<unsigned char>(*close)) || *close == '_'))
        ++close;
      if (close != last && *close == ')') return close + 1;
    }
    return at;
  }
  const auto digits = [&] {
    const char* start = at;
    while (at != last && isdigit(static_cast<unsigned char>(*at))) ++at;
    return at != start;
  };
  bool any = digits();
  if (at != last && *at == '.') {
    ++at;
    any = digits() || any;
  }
  if (!any) return first;
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* mantissaEnd = at;
    ++at;
    if (at != last && (*at == '+' || *at == '-')) ++at;
    if (!digits()) at = mantissaEnd;
  }
  return at;
}

template <class T, T (*read)(const char*, char**)>
from_chars_result fromChars(const char* first, const char* last, T& value) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, errc::invalid_argument};
  const string text(first, end);
  errno = 0;
  const T read_ = read(text.c_str(), nullptr);
  if (errno == ERANGE) return {end, errc::result_out_of_range};
  value = read_;
  return {end, errc{}};
}

}  // namespace fill_in

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fill_in::fromChars<float, strtof>(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fill_in::fromChars<double, strtod>(first, last, value);
}

}  // namespace std
