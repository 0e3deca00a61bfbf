#include "engine/decimal.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace isles::engine {
namespace {

/// That the fast reader gives what the standard one does: the same bits, end and error.
void readsAsTheStandard(const std::string& text) {
  double fast = 7;
  double standard = 7;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto got = readDecimal(first, last, fast);
  const auto want = std::from_chars(first, last, standard);
  EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
  EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
  EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(standard))
      << '"' << text << "\": " << fast << " against " << standard;
}

const char* const kTexts[] = {
    // As the poses and descriptors write them.
    "-118.5", "-7", "3", "0.25", "-13.75", "2048", "0.1", "0.3", "1234.5678",
    // Zeros, signs and points.
    "0", "-0", "-0.0", "000012.500", ".5", "-.5", "5.", "-5.",
    // Where the quick way stops: the longest exact digits, and beyond.
    "9007199254740991", "9007199254740993", "900719925474099.1", "0.1234567890123456789",
    "1.0000000000000000000000001", "0.0000000000000000000001", "0.00000000000000000000001",
    // What follows a number, which ends it.
    "1.5 2", "1.5x", "1.5e3", "1.5E-3", "1.5e", "12-3", "1..2",
    // No number at all.
    "", "-", ".", "-.", "+1", " 1", "x", "inf", "-nan", "e5"};

TEST(Decimal, ReadsAsTheStandardDoes) {
  for (const char* text : kTexts) readsAsTheStandard(text);
}

TEST(Decimal, ReadsShortDecimalsOfEveryLengthAsTheStandardDoes) {
  std::mt19937_64 random(36);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 20);
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 2 == 0 ? "-" : "";
    const int whole = length(random) - 1;
    const int decimals = length(random) - 1;
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + digit(random));
    if (decimals > 0) text += '.';
    for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + digit(random));
    readsAsTheStandard(text);
  }
}

}  // namespace
}  // namespace isles::engine
