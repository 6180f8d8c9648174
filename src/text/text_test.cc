/*
 * Pins the numbers that text layout rests on: the character width tables, the advances, heights
 * and column steps at each size, and the font setup chosen by the ascii option. The metric
 * functions take the size from state.size_index, so the tests set that field before they measure.
 * The expected values are literals, not computed by the formulas under test, so a change in
 * rounding shows up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "test_support/state_fixture.h"
#include "text/char_widths.h"
#include "text/metrics.h"
#include "text/text_tables.h"
#include "text/vertical_strings.h"

namespace vxt {
namespace {

// Row sums of the four width tables as printed (codes 32-47, 48-63, ..., 112-126), added up
// by hand; a slip in any one of the 380 numbers changes one of them.
TEST(TextTables, WidthRowsAddUpAsTheTablesDo) {
  // Entry i of a style's row belongs to code 32 + i. The seven bounds cut its 95 widths into six
  // parts, the last of them, 80 to 95, with only 15 codes.
  constexpr int kRowStarts[] = {0, 16, 32, 48, 64, 80, 95};
  constexpr std::array<std::array<int, 6>, 4> kRowSums = {{
      {8084, 8362, 11339, 9886, 7485, 7368},
      {9249, 9381, 13086, 11295, 8604, 8226},
      {8201, 8558, 11247, 9901, 7167, 6957},
      {9472, 9803, 13047, 11422, 8313, 8007},
  }};
  for (int style = 0; style < 4; ++style) {
    const auto& row = char_widths[style];
    for (int part = 0; part < 6; ++part) {
      int sum =
          std::accumulate(row.begin() + kRowStarts[part], row.begin() + kRowStarts[part + 1], 0);
      EXPECT_EQ(sum, kRowSums[style][part]) << "style " << style << " row " << part;
    }
  }
  // The two ends are checked by position too, since swapping numbers within a part keeps its sum:
  // 95 + 1 = 96 starts the bold row, and 4 * 95 = 380 is the end.
  EXPECT_EQ(char_widths[1][0], 383);   // first of the bold row: the list's 96th number
  EXPECT_EQ(char_widths[3][94], 575);  // the list's last number
}

TEST(TextMetrics, StatedAdvances) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.size_index = 2;
  EXPECT_EQ(char_advance(state, 0, 'A'), 263);
  EXPECT_EQ(char_advance(state, 0, ' '), 117);
  EXPECT_EQ(char_advance(state, 0, 'W'), 361);
  state.size_index = 8;
  // At 25 points the advance is not 2.5 times the whole number for 10 points: 361 * 2.5 = 902.5
  // would be cut to 902.
  EXPECT_EQ(char_advance(state, 0, 'W'), 903);
}

TEST(TextMetrics, PerSizeAdvancesHeightsAndColumnSteps) {
  constexpr std::array<int, 9> kKanjiAdvances = {257, 289, 321, 353, 385, 450, 546, 643, 804};
  constexpr std::array<int, 9> kRomanHeights = {192, 216, 240, 264, 288, 336, 408, 480, 600};
  constexpr std::array<int, 9> kBoldHeights = {192, 217, 241, 265, 289, 337, 409, 482, 602};
  constexpr std::array<int, 9> kKanjiHeights = {216, 243, 270, 298, 325, 379, 460, 541, 677};
  // At 10 points: 915 * 10 = 9150, times 1.1 * 0.3515 = 0.38665, divided by 10 is 353.78, cut to
  // 353. At 25 points the product 22875 still fits 16 bits.
  constexpr std::array<int, 9> kColumnSteps = {283, 318, 353, 389, 424, 495, 601, 707, 884};
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  for (int16_t size = 0; size < 9; ++size) {
    state.size_index = size;
    EXPECT_EQ(kanji_advance(state), kKanjiAdvances[size]) << size;
    // Heights keep their fraction, as a stack adds them up before cutting, so only their whole
    // part is compared.
    EXPECT_EQ(std::floor(char_height(state, 0)), kRomanHeights[size]) << size;
    EXPECT_EQ(std::floor(char_height(state, 2)), kRomanHeights[size]) << size;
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
    // string_height_index gets no style argument and reads it from the state, while char_advance
    // is passed one; both must see the same value.
    state.font_style = style;
    EXPECT_EQ(char_advance(state, style, 'W'), 361) << style;
    // Style 4 must not pick up the height of K strings.
    EXPECT_EQ(char_height(state, string_height_index(state, false)), char_height(state, 0))
        << style;
    EXPECT_EQ(string_height_index(state, true), kKanjiHeight) << style;
  }
  // Italic is measured on its own row although it shares roman's height.
  EXPECT_EQ(char_advance(state, 2, 'b'), 161);
  EXPECT_EQ(char_height(state, 2), char_height(state, 0));
}

TEST(TextTables, OptionsPickTheJapaneseSetAndTheDeclarationFlags) {
  for (int16_t ascii : {0, 1}) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.ascii = ascii;
    init_text_tables(state);
    const KanjiFontTable& kanji = *state.kanji_font_commands;
    EXPECT_EQ(kanji[1][0], ascii ? "\\egtmin" : "\\eightdg");
    EXPECT_EQ(kanji[0][8], ascii ? "\\twfvmin" : "\\twentyfivedm");
    for (int size = 0; size < 9; ++size) {
      for (int column = 1; column <= 6; ++column) {
        // Indexes 7 and 8 are 20 and 25 points, the two sizes for which the -ASCII gothic font has
        // a declaration line of its own.
        bool open = column == 4 || (ascii && column == 6 && size >= 7);
        EXPECT_EQ(state.font_declared[size][column], open ? 0 : 1)
            << "ascii " << ascii << " size " << size << " column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace vxt
