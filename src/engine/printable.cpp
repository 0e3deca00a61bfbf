/*
 * Quotes a text for a message, escaping quotes and backslashes too, so that its end and its
 * escapes stay unambiguous.
 */
#include "engine/printable.h"

#include <array>

namespace isles::engine {

std::string printable(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string shown = "\"";
  // Unsigned, so that bytes from 0x80 up give valid digit indices: 0xE9 becomes \xe9. The limit
  // counts bytes of the input, not of the longer escaped text.
  for (const unsigned char letter : text.substr(0, kLongest)) {
    if (letter >= ' ' && letter <= '~' && letter != '"' && letter != '\\') {
      shown += static_cast<char>(letter);
    } else {
      shown += {'\\', 'x', kDigits.at(letter / 16), kDigits.at(letter % 16)};
    }
  }
  shown += '"';
  if (text.size() > kLongest) shown += "...";
  return shown;
}

}  // namespace isles::engine
