/*
 * Pins the number conversions to exact results: text to double, rounding into 16 bits, scaling,
 * percentage texts, wrapping sums and singles. Tables of inputs run through loops, and the tests
 * share no state, so their order does not matter. Reals are compared with EXPECT_EQ and no
 * tolerance, so a result that is one rounding step off fails. Calls that must throw go through
 * expect_failure, which checks the Failure's text and, where one is given, its cause.
 */
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/failure.h"

namespace vxt {
namespace {

// The action is a plain function pointer, so only lambdas without captures fit. An empty `cause`
// leaves the cause unchecked. An exception of another type is not caught here and fails the test
// through gtest.
void expect_failure(const std::string& text, void (*action)(), const std::string& cause = "") {
  try {
    action();
    // ADD_FAILURE records the failure and goes on, so the checks after this call still run.
    ADD_FAILURE() << "no failure, expected " << text;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), text);
    if (!cause.empty()) {
      EXPECT_EQ(failure.cause(), cause);
    }
  }
}

// Blanks inside a number vanish because the scanner skips them after each character it takes: "1 e
// 2" is 100. Traced: ".000125e3" drops three zeros and keeps 125, each of the six moving the shift
// by -1, so strtod gets "125e-3". A 19-digit integer is too long for the plain path and takes the
// scanner.
TEST(TextToNumber, ReadsDecimalsExponentsAndBasedNumbers) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      // clang-format off
      {"1e2", 100},       {"2.5D-1", 0.25},  {"+.5", 0.5},      {"12abc", 12},
      {"abc", 0},         {"", 0},           {",5", 0},         {" 1 2 ", 12},
      {"- 5", -5},        {"\t\n7", 7},      {"1\r2", 12},      {"3.5", 3.5},
      {"1.2.3", 1.2},     {"1e", 1},         {"1E+", 1},        {"2d2", 200},
      {"1 e 2", 100},     {"5#", 5},         {"-", 0},          {"&H1F", 31},
      {"&Hff", 255},      {"&O17", 15},      {"&17", 15},       {"&18", 1},
      {"&h1F", 0},        {"&H", 0},         {"0E999", 0},      {"1e-999", 0},
      {"&Ha", 10},        {"&HAf", 175},     {"&Hfg", 15},
      {"000123", 123},    {".000125e3", 0.125},
      // Only 18 significant digits count; the rest only place the decimal point.
      {"1234567890123456789", 123456789012345678e1},
      {"0.0000001234567890123456789", 1.23456789012345678e-7},
      {"99999999999999999999", 999999999999999999e2},
      // 2^53 + 1 lies halfway between two doubles and goes to the even one; the 19th digit,
      // which would tip it up, does not count.
      {"9007199254740993.001", 9007199254740992.0},
      // clang-format on
  };
  // The "-" row yields -0.0, which compares equal to 0, so the sign of a zero is not checked here.
  for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << "'" << c.text << "'";
}

// A field is a view into its line: the number ends with the view, whatever bytes follow it.
TEST(TextToNumber, StopsAtTheEndOfTheText) {
  struct Case {
    std::string_view line;
    size_t size;
    double value;
  } cases[] = {
      // clang-format off
      {"&H12", 3, 1}, {"&O17", 3, 1}, {"&17", 2, 1}, {"12", 1, 1}, {"-12", 2, -1},
      {"1.25", 3, 1.2}, {"1e22", 3, 100},
      // clang-format on
  };
  // The shortened view has no NUL at its end, so a read past it would pick up the next digit:
  // "&H12" cut to 3 bytes must give 1, not 18.
  for (const Case& c : cases)
    EXPECT_EQ(text_to_number(c.line.substr(0, c.size)), c.value) << "'" << c.line << "'";
}

TEST(TextToNumber, BeyondTheDoubleRangeIsOverflow) {
  expect_failure("Overflow", [] { text_to_number("1e400"); });
  // The exponent stops growing once it reaches 100000, here at 999999, so a long run of digits
  // cannot overflow the long; strtod then returns infinity, which is refused.
  expect_failure("Overflow", [] { text_to_number("-2D999999999999"); });
  // The smallest positive double must pass: only results that are not finite count as overflow.
  EXPECT_EQ(text_to_number("4.9e-324"), 4.9e-324);
}

// The limits are lopsided because halves go to even: -32768.5 rounds to -32768 and fits, while
// 32767.5 would round to 32768 and is refused.
TEST(RealToInt16, RoundsHalfToEvenWithinRange) {
  struct Case {
    double value;
    int16_t expected;
  } cases[] = {{2.5, 2},    {3.5, 4},   {-2.5, -2},       {0.5, 0},           {-0.5, 0},
               {1.4999, 1}, {-1.6, -2}, {32767.4, 32767}, {-32768.5, -32768}, {32766.5, 32766}};
  for (const Case& c : cases) EXPECT_EQ(real_to_int16(c.value), c.expected) << c.value;
  expect_failure(
      "Overflow", [] { real_to_int16(32767.5); },
      "the computed value 32767.5 lies outside -32768 to 32767");
  expect_failure(
      "Overflow", [] { real_to_int16(-32769); },
      "the computed value -32769 lies outside -32768 to 32767");
  expect_failure(
      "Overflow", [] { real_to_int16(std::nan("")); },
      "the computed value nan lies outside -32768 to 32767");
}

// Values just inside and outside both limits go through both functions. Outside the range both
// results keep their initial 0, so the comparison of the failure texts is what shows that both
// threw alike.
TEST(IntToInt16, StoresAsTheRealRuleDoes) {
  for (int v : {-40000, -32769, -32768, -1, 0, 1, 32767, 32768, 65535, 70000}) {
    std::string by_rule, by_int;
    int16_t rule_value = 0, int_value = 0;
    try {
      rule_value = real_to_int16(v);
    } catch (const Failure& failure) {
      by_rule = failure.text() + ": " + failure.cause();
    }
    try {
      int_value = int_to_int16(v);
    } catch (const Failure& failure) {
      by_int = failure.text() + ": " + failure.cause();
    }
    EXPECT_EQ(int_value, rule_value) << v;
    EXPECT_EQ(by_int, by_rule) << v;
  }
}

// Halves go up, not to even as in real_to_int16: -3 * 0.5 + 0.5 is -1, and 5 * 0.5 + 0.5 is 3.
TEST(ScaleRound, FloorsHalfUpWithTheSingleScale) {
  EXPECT_EQ(scale_round(3, 0.5f), 2);
  EXPECT_EQ(scale_round(-3, 0.5f), -1);
  EXPECT_EQ(scale_round(5, 0.5f), 3);
  EXPECT_EQ(scale_round(-5, 0.5f), -2);
  EXPECT_EQ(scale_round(32767, 0.5f), 16384);
  EXPECT_EQ(scale_round(150, 0.33f), 50);
  // Scale 1 takes the shortcut that returns v unchanged. The counter is an int, so stepping past
  // 32767 ends the loop instead of wrapping.
  for (int v = -32768; v <= 32767; v += 97) EXPECT_EQ(scale_round(int16_t(v), 1.0f), v);
  EXPECT_EQ(scale_round(-32768, 1.0f), -32768);
  expect_failure("Overflow", [] { scale_round(32767, 2.0f); });
}

TEST(ScalePercentage, TheShortestTextThatReadsBackAsTheSameScale) {
  struct Case {
    float scale;
    const char* text;
  } cases[] = {
      // clang-format off
      {1.0f, "100"},     {0.5f, "50"},       {0.29f, "29"},         {0.01f, "1"},
      {0.125f, "12.5"},  {0.005f, "0.5"},    {0.333f, "33.3"},      {1000.0f, "100000"},
      {1.0f / 3, "33.333334"},  {1e-20f, "0.000000000000000001"},
      // The smallest single, 2^-149 (1.4e-45): 1.4e-43 per cent. 42 decimals read as 0, which
      // is no scale; the 43rd digit, 1, gives 1e-45, nearer to 2^-149 than to 0.
      {std::numeric_limits<float>::denorm_min(), "0.0000000000000000000000000000000000000000001"},
      // clang-format on
  };
  // Checked both ways, since a text could read back correctly and still not be the shortest.
  for (const Case& c : cases) {
    EXPECT_EQ(scale_percentage_text(c.scale), c.text);
    EXPECT_EQ(scale_from_percentage(c.text), c.scale) << c.text;
  }
}

// "1e-60" is above 0 as a double but becomes 0 as a single, so it too falls back to 1.
TEST(ScalePercentage, ScaleFromAPercentage) {
  const std::pair<const char*, float> cases[] = {
      // clang-format off
      {"", 1.0f}, {"0", 1.0f}, {"-50", 1.0f}, {"25", 0.25f}, {"12.5", 0.125f}, {"50x", 0.5f},
      {"1e-60", 1.0f},
      // clang-format on
  };
  for (const auto& [text, scale] : cases) EXPECT_EQ(scale_from_percentage(text), scale) << text;
}

// The operands are computed as int and then cut to 16 bits: 300 * 300 is 90000, less 65536 gives
// 24464.
TEST(Wrap16, WrapsInTwosComplement) {
  EXPECT_EQ(add16(32767, 1), -32768);
  EXPECT_EQ(mul16(300, 300), 24464);
  EXPECT_EQ(neg16(-32768), -32768);
  EXPECT_EQ(sub16(30000, -10000), -25536);
}

TEST(IntAndSizeText, SizeTextIsSignHundredthsWithoutZerosAndABlank) {
  EXPECT_EQ(int_text(0), "0");
  EXPECT_EQ(int_text(-1), "-1");
  EXPECT_EQ(int_text(7), "7");
  EXPECT_EQ(int_text(-32768), "-32768");
  // For 5 the whole part is 0 and is left out, while the tenths digit stays: ".05". For 110 the
  // last zero goes: "1.1". -32768 works because its magnitude is taken as an int.
  struct Case {
    int16_t d;
    const char* text;
  } cases[] = {{12345, " 123.45 "}, {15050, " 150.5 "},  {10000, " 100 "},     {50, " .5 "},
               {5, " .05 "},        {0, " 0 "},          {-21000, "-210 "},    {-32768, "-327.68 "},
               {-1, "-.01 "},       {32767, " 327.67 "}, {-25536, "-255.36 "}, {110, " 1.1 "}};
  for (const Case& c : cases) EXPECT_EQ(size_text(c.d), c.text) << c.d;
}

TEST(Singles, ComeFromTheirBits) {
  // Widening a single to double is exact, so this literal has to name that very value.
  EXPECT_EQ(static_cast<double>(single_from_bits(0x3EB3F7CF)), 0.351500004529953);
  EXPECT_EQ(to_single(0.33), 0.33f);
  expect_failure(
      "Overflow", [] { to_single(1e39); },
      "the computed value 1e+39 lies beyond the range of 32-bit reals");
}

}  // namespace
}  // namespace vxt
