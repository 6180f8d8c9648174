// The width table as strings meet it, through char_advance at 10 points (size index 2): an
// advance is floor(W * 10 * 0.3515 / 10) output units for the width W of the code's style.

#include "text/char_widths.h"

#include <gtest/gtest.h>

#include "test_support/state_fixture.h"
#include "text/metrics.h"

namespace vxt {
namespace {

constexpr int16_t kRoman = 0, kBold = 1, kItalic = 2, kBoldItalic = 3;

struct TenPoints {
  test::StateFixture fixture;
  TenPoints() { fixture.state.size_index = 2; }
  int16_t advance(int16_t style, int code) { return char_advance(fixture.state, style, code); }
};

// The first, a middle and the last code of each style's row: a row read from the wrong place
// in the list, or a code taken one off, moves at least one of them.
TEST(CharWidths, EachStyleReadsItsOwnRowFromTheBlankToTheTilde) {
  struct Case {
    int16_t style;
    char code;
    int width;    // from the table of widths
    int advance;  // floor(width * 0.3515)
  } cases[] = {
      {.style = kRoman, .code = ' ', .width = 333, .advance = 117},
      {.style = kRoman, .code = 'A', .width = 750, .advance = 263},
      {.style = kRoman, .code = '~', .width = 525, .advance = 184},
      {.style = kBold, .code = ' ', .width = 383, .advance = 134},
      {.style = kBold, .code = 'A', .width = 869, .advance = 305},
      {.style = kBold, .code = '~', .width = 525, .advance = 184},
      {.style = kItalic, .code = ' ', .width = 358, .advance = 125},
      {.style = kItalic, .code = 'A', .width = 743, .advance = 261},
      {.style = kItalic, .code = '~', .width = 525, .advance = 184},
      {.style = kBoldItalic, .code = ' ', .width = 414, .advance = 145},
      {.style = kBoldItalic, .code = 'A', .width = 866, .advance = 304},
      {.style = kBoldItalic, .code = '~', .width = 575, .advance = 202},
  };
  TenPoints at;
  for (const Case& c : cases) {
    EXPECT_EQ(at.advance(c.style, c.code), c.advance)
        << "style " << c.style << " '" << c.code << "' of width " << c.width;
  }
}

// A width typed wrong in the list moves the sum of its row: the sums of the four rows of the
// table of widths, added up by hand.
TEST(CharWidths, EachRowAddsUpAsTheTableOfWidths) {
  constexpr int kRowSums[kStyleRows] = {52524, 59841, 52031, 60064};
  for (int style = 0; style < kStyleRows; ++style) {
    int sum = 0;
    for (int i = 0; i < kPrintableCodes; ++i) sum += kCharWidthList[style * kPrintableCodes + i];
    EXPECT_EQ(sum, kRowSums[style]) << "style " << style;
  }
}

// Figures are as wide as one another in every style, so that numbers of as many digits
// take the same room in a label.
TEST(CharWidths, DigitsShareOneWidthInEachStyle) {
  TenPoints at;
  for (int16_t style : {kRoman, kBold, kItalic, kBoldItalic}) {
    for (char digit = '1'; digit <= '9'; ++digit)
      EXPECT_EQ(at.advance(style, digit), at.advance(style, '0')) << style << " " << digit;
  }
}

// The bold faces are never narrower than their light ones, code for code.
TEST(CharWidths, BoldIsNeverNarrowerThanItsLightFace) {
  TenPoints at;
  for (int code = ' '; code <= '~'; ++code) {
    EXPECT_GE(at.advance(kBold, code), at.advance(kRoman, code)) << code;
    EXPECT_GE(at.advance(kBoldItalic, code), at.advance(kItalic, code)) << code;
  }
}

// A code outside 32..126 has no width of its own: it advances as the blank does (the string
// handlers replace such bytes by a blank before they measure, and the table is not read past
// its row whatever a caller passes).
TEST(CharWidths, CodesOutsideThePrintableTableAdvanceAsTheBlank) {
  TenPoints at;
  for (int16_t style : {kRoman, kBold, kItalic, kBoldItalic}) {
    for (int code : {-1, 0, 31, 127, 128, 255}) {
      EXPECT_EQ(at.advance(style, code), at.advance(style, ' ')) << style << " " << code;
    }
  }
}

}  // namespace
}  // namespace vxt
