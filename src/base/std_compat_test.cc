/*
 * Compares the printf and strtod forms with the library's own to_chars and from_chars, so the
 * tests need a library that has both for double. Tables cover the edge cases, and generators with
 * constant seeds add many more inputs, the same on each run. The last test turns to bit_cast and
 * make_unique_for_overwrite.
 */
#include "base/std_compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace vxt {
namespace {

std::string library_text(double value) {
  char text[400];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(StdCompat, ShortestTextChoosesFixedOrScientificAsToChars) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.001 ties with 1e-03 and stays fixed, while 0.0001 is one character longer than 1e-04 and
  // turns scientific.
  const Case cases[] = {
      {0.1, "0.1"},       {-2.5, "-2.5"},         {123456, "123456"}, {0.001, "0.001"},
      {0.0001, "1e-04"},  {1e-05, "1e-05"},       {1e+22, "1e+22"},   {1200, "1200"},
      {120000, "120000"}, {1.5e+300, "1.5e+300"}, {-0.0, "-0"},       {5e-324, "5e-324"},
      {100000, "1e+05"},  {327.68, "327.68"},     {10000, "10000"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest_double_text_by_printf(c.value), c.text) << c.text;
}

TEST(StdCompat, ShortestTextMatchesToCharsOnManyValues) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 40000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Random bit patterns can form an infinity or a NaN, which the printf form does not take.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(shortest_double_text_by_printf(value), library_text(value)) << bits;
    // A whole number from -10000000 to 10000000 over a power of ten from 1 to 10^8 gives short
    // decimals, which random bits hardly ever produce.
    double small = static_cast<double>(static_cast<int64_t>(bits % 20000001) - 10000000) /
                   std::pow(10.0, static_cast<double>(bits % 9));
    ASSERT_EQ(shortest_double_text_by_printf(small), library_text(small)) << small;
    // A 53-bit integer times a power of two below 2^40 has no fraction, so this exercises the
    // exact digits of large whole numbers.
    double whole = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 40));
    ASSERT_EQ(shortest_double_text_by_printf(whole), library_text(whole)) << whole;
  }
}

// What std::from_chars and the strtod form make of `text`: the error, the length read, the value.
std::string reading(std::string_view text, bool by_strtod) {
  // This start value appears in the result when a reader leaves `value` alone, so that rule is
  // compared too.
  double value = -7.25;
  const char* first = text.data();
  const char* last = first + text.size();
  std::from_chars_result result = by_strtod ? double_from_chars_by_strtod(first, last, value)
                                            : std::from_chars(first, last, value);
  return std::to_string(static_cast<int>(result.ec)) + " " + std::to_string(result.ptr - first) +
         " " + library_text(value);
}

TEST(StdCompat, NumberFromCharsAsTheLibraryReadsIt) {
  const char* cases[] = {
      "12",         "-3.5,",   "0.25)", ".5",        "5.",       "-.e3",
      "1e5x",       "1e",      "1e+",   "2E-3",      "+1",       " 1",
      "-",          "",        "inf",   "-Infinity", "nanx",     "nan(12)",
      "nan(a_Z9z)", "nan(A@)", "0x1p3", "1e400",     "00012.50", "123456789012345678901234567890",
      "--1"};
  for (const char* text : cases) EXPECT_EQ(reading(text, true), reading(text, false)) << text;
  std::mt19937_64 random(11);
  // Drawn from the characters of numbers, inf and nan, so that many strings come close to a valid
  // form and break off midway.
  const std::string_view alphabet = "0123456789.-+eEinfa() ";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (size_t n = random() % 12; n > 0; --n) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(reading(text, true), reading(text, false)) << text;
  }
}

TEST(StdCompat, BitCastAndArrayForOverwrite) {
  // As a static_assert this also demands that bit_cast work in constant expressions.
  static_assert(bit_cast<uint32_t>(1.0f) == 0x3f800000u);
  auto bytes = make_unique_for_overwrite<char[]>(3);
  bytes[2] = 'x';
  EXPECT_EQ(bytes[2], 'x');
}

}  // namespace
}  // namespace vxt
