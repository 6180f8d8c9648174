/*
 * Pins the text measurements to literal numbers, then recomputes the stored advance tables from
 * character widths and point sizes. The first three tests each build their own fixture and set the
 * size index, and where it matters the font style, before measuring; the last reads only constant
 * tables.
 */
#include "text/metrics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "test_support/state_fixture.h"
#include "text/text_tables.h"
#include "text/vertical_strings.h"

namespace vxt {
namespace {

TEST(TextMetrics, AdvancesOfAWAndTheBlankInRomanAtTenAndTwentyFivePoints) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.size_index = 2;
  EXPECT_EQ(char_advance(state, 0, 'A'), 263);
  EXPECT_EQ(char_advance(state, 0, ' '), 117);
  EXPECT_EQ(char_advance(state, 0, 'W'), 361);
  // Index 8 is 25 points. Scaling the 10-point result 361 by 2.5 would give 902.5, so 903 shows
  // that the advance is not derived from an already rounded one.
  state.size_index = 8;
  EXPECT_EQ(char_advance(state, 0, 'W'), 903);
}

TEST(TextMetrics, PerSizeAdvancesHeightsAndColumnSteps) {
  constexpr std::array<int, 9> kKanjiAdvances = {257, 289, 321, 353, 385, 450, 546, 643, 804};
  constexpr std::array<int, 9> kRomanHeights = {192, 216, 240, 264, 288, 336, 408, 480, 600};
  constexpr std::array<int, 9> kBoldHeights = {192, 217, 241, 265, 289, 337, 409, 482, 602};
  constexpr std::array<int, 9> kKanjiHeights = {216, 243, 270, 298, 325, 379, 460, 541, 677};
  // For 8 points, 915 * 8 = 7320, times about 0.38665 and divided by 10 is 283.03, floored to 283.
  constexpr std::array<int, 9> kColumnSteps = {283, 318, 353, 389, 424, 495, 601, 707, 884};
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  for (int16_t size = 0; size < 9; ++size) {
    state.size_index = size;
    EXPECT_EQ(kanji_advance(state), kKanjiAdvances[size]) << size;
    EXPECT_EQ(std::floor(char_height(state, 0)), kRomanHeights[size]) << size;
    EXPECT_EQ(std::floor(char_height(state, 2)), kRomanHeights[size]) << size;
    // The bold factor is slightly larger than roman's, but flooring hides this at 8 points, where
    // both give 192.
    EXPECT_EQ(std::floor(char_height(state, 1)), kBoldHeights[size]) << size;
    EXPECT_EQ(std::floor(char_height(state, 3)), kBoldHeights[size]) << size;
    EXPECT_EQ(std::floor(char_height(state, 4)), kKanjiHeights[size]) << size;
    EXPECT_EQ(column_step(state), kColumnSteps[size]) << size;
  }
}

TEST(TextMetrics, StyleOutsideTheTablesMeasuresAsRoman) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.size_index = 2;
  for (int16_t style : {-1, 4, 7, 32767}) {
    // string_height_index takes no style argument, so the style has to be set in the state as well
    // as passed to char_advance.
    state.font_style = style;
    EXPECT_EQ(char_advance(state, style, 'W'), 361) << style;
    // Style 4 must not pick up the height of K strings.
    EXPECT_EQ(char_height(state, string_height_index(state, StringKind::s)), char_height(state, 0))
        << style;
    EXPECT_EQ(string_height_index(state, StringKind::k), kKanjiHeight) << style;
  }
  // Italic is measured on its own row although it shares roman's height.
  EXPECT_EQ(char_advance(state, 2, 'b'), 161);
  // Exact equality holds without flooring because both styles have the same factor bits.
  EXPECT_EQ(char_height(state, 2), char_height(state, 0));
}

TEST(TextMetrics, TheAdvanceTableAgreesWithTheRuleEverywhere) {
  for (int style = 0; style < kStyleRows; ++style)
    for (int size = 0; size < kSizes; ++size)
      for (int code = 0; code < kPrintableCodes; ++code) {
        int16_t product = mul16(char_widths[style][code], point_sizes[size]);
        // A mismatch ends the test here, so the K string loop below runs only once this whole
        // table agrees.
        ASSERT_EQ(detail::kAdvances[style][size][code], detail::advance_by_rule(product))
            << "style " << style << ", size " << size << ", code " << code + kFirstPrintable;
      }
  for (int size = 0; size < kSizes; ++size)
    EXPECT_EQ(detail::kKanjiAdvances[size],
              detail::advance_by_rule(mul16(kanji_char_width, point_sizes[size])))
        << "K strings, size " << size;
}

}  // namespace
}  // namespace vxt
