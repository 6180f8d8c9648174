#include "text/vertical_strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_support/expect_box.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

using test::expect_box;

// The fifth field is the point size and the one before it the style: the cases below use 14 there
// for fourteen points and 3 for bold italic.
constexpr const char* kTenPointVertical = "F,6,0,0,10,0,0,1,";

// The order is both x sides, then both y sides, not two corners. The y sides are in output
// direction, so a pen at 2000 lies at -2000 here.
void set_box(ConverterState& state, int16_t xmin, int16_t xmax, int16_t ymin, int16_t ymax) {
  state.box = BoundingBox{xmin, xmax, ymin, ymax};
}

// `font` is pasted directly before \shortstack, so the caller decides about a trailing space. The
// expected text has one for a lone stack and for the second part of a split string, but none for
// the head column.
std::string stack_line(const std::string& put, const std::string& font, const std::string& items) {
  return "\\put(" + put + "){{" + font + "\\shortstack{" + items + "}}}\r\n";
}

// A rotated string is set at the pen between two turns and moves the pen up by its advance.
TEST(TextRotated, TurnsTheStringAndMovesThePenUp) {
  struct Case {
    std::string note;
    std::vector<std::string> records;
    int16_t origin_x, origin_y;
    std::string work;
    // The pen keeps its own coordinates without the origin: three bytes at 321 take it from 2000
    // to 1037, whatever origin_y is.
    int16_t pen_y;
    // Unlike the pen, the box includes the origin: in the K case its ymax is -(1037 + 50) = -1087.
    BoundingBox box;
    // Empty means the case doesn't check the tally.
    std::optional<long long> tally;
  } cases[] = {
      // clang-format off
      {"S: by the roman advances of a and b",
       {kTenPointVertical, "S,0,ab,"}, 0, 0,
       "% string\r\n"
       "\\put(1000,-2000){\\special{rt 0 0 -1.57080}%\r\n"
       "{\\xpt\\rm \\makebox(0,0)[bl]{ab}}%\r\n"
       "\\special{rt 0 0 0}}\r\n",
       1630, BoundingBox{760, 1000, -2000, -1630}, 3},
      {"K: by the kanji advance for each byte, the origin added when written",
       {"F,6,2,0,10,0,0,1,", "K,0,\xA4\xA2%,"}, 100, 50,
       "% string\r\n"
       "\\put(1100,-2050){\\special{rt 0 0 -1.57080}%\r\n"
       "{\\xpt\\rm\\tendm \\makebox(0,0)[bl]{\xA4\xA2%}}%\r\n"
       "\\special{rt 0 0 0}}\r\n",
       2000 - 3 * 321, BoundingBox{830, 1100, -2050, -1087}, std::nullopt},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.origin_x = c.origin_x;
    state.origin_y = c.origin_y;
    state.pen_x = 1000;
    state.pen_y = 2000;
    EXPECT_EQ(test::run_records(fixture, c.records), c.work) << c.note;
    EXPECT_EQ(state.pen_x, 1000) << c.note;
    EXPECT_EQ(state.pen_y, c.pen_y) << c.note;
    expect_box(state.box, c.box.xmin, c.box.xmax, c.box.ymin, c.box.ymax);
    if (c.tally) {
      EXPECT_EQ(state.line_tally, *c.tally) << c.note;
    }
  }
}

// With -NOROTATE a string stands as a stack of rows below the pen; one that reaches above the
// box's top splits into two columns, and -SMALL shrinks the font instead.
TEST(TextStacked, StacksSplitsOrShrinks) {
  const std::string bar = "{\\vipt $|$}";
  struct Case {
    std::string note;
    int16_t small;
    int16_t pen_x, pen_y;
    BoundingBox box;
    std::vector<std::string> records;
    std::string work;
    int16_t pen_y_after;
    std::optional<long long> tally;
    std::optional<BoundingBox> box_after;
    std::optional<int16_t> size_index;
  } cases[] = {
      // clang-format off
      {"ab stacks below the top", 0, 1000, 2000, BoundingBox{2000, 0, 0, -1472},
       {kTenPointVertical, "S,0,ab,"},
       "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", "a \\\\ b"), 1472, 3,
       BoundingBox{639, 834, -2000, -1472}, std::nullopt},
      {"Pressure splits into two columns", 0, 1000, 2000, BoundingBox{0, 10000, -9000, -1000},
       {kTenPointVertical, "S,0,Pressure,"},
       "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
           stack_line("286,-2000", "\\xpt\\rm", "P \\\\ r \\\\ e \\\\ s \\\\ " + bar),
       944, 1 + 3, BoundingBox{0, 10000, -9000, -679}, std::nullopt},
      {"right of the middle the columns shift by the advance less a column", 0, 8000, 2000,
       BoundingBox{0, 10000, -9000, -1000}, {kTenPointVertical, "S,0,Pressure,"},
       "% string\r\n" + stack_line("7992,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
           stack_line("7639,-2000", "\\xpt\\rm", "P \\\\ r \\\\ e \\\\ s \\\\ " + bar),
       944, std::nullopt, std::nullopt, std::nullopt},
      // A top exactly at ymax does not rise above it: right of the middle the stack still
      // shifts by the whole advance and stays one column.
      {"a top at ymax itself is no split", 0, 8000, 2000, BoundingBox{0, 10000, -9000, -1472},
       {kTenPointVertical, "S,0,ab,"},
       "% string\r\n" + stack_line("7639,-2000", "\\xpt\\rm ", "a \\\\ b"), 1472, 3,
       BoundingBox{0, 10000, -9000, -1472}, std::nullopt},
      // Nothing in the stack: its far corner is the corner it stands at.
      {"an empty string notes its corner only", 0, 1000, 2000, BoundingBox{2000, 0, 0, -21000},
       {kTenPointVertical, "S,0,,"}, "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", ""),
       2000, 3, BoundingBox{639, 639, -2000, -2000}, std::nullopt},
      // Only a pen beyond the middle counts as right of it: at 5000 of 0..10000 the stack
      // shifts by the advance alone (361) and its head column by a column more (353).
      {"at exactly the middle the columns shift by the advance", 0, 5000, 2000,
       BoundingBox{0, 10000, -9000, -1000}, {kTenPointVertical, "S,0,Pressure,"},
       "% string\r\n" + stack_line("4639,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
           stack_line("4286,-2000", "\\xpt\\rm", "P \\\\ r \\\\ e \\\\ s \\\\ " + bar),
       944, std::nullopt, std::nullopt, std::nullopt},
      // The middle of 20000..30000 is 25000, not the 16-bit sum's -7768: 24000 lies left of it.
      {"the middle is taken without 16-bit overflow", 0, 24000, 2000,
       BoundingBox{20000, 30000, -9000, -1000}, {kTenPointVertical, "S,0,Pressure,"},
       "% string\r\n" + stack_line("23639,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
           stack_line("23286,-2000", "\\xpt\\rm", "P \\\\ r \\\\ e \\\\ s \\\\ " + bar),
       944, std::nullopt, std::nullopt, std::nullopt},
      {"-SMALL shrinks fourteen points to nine", 1, 1000, -1689,
       BoundingBox{0, 10000, -9000, -1000}, {"F,6,0,0,14,0,0,1,", "S,0,ab,"},
       "% string\r\n" + stack_line("495,1689", "\\ixpt\\rm ", "a \\\\ b"), -2164, std::nullopt,
       BoundingBox{0, 10000, -9000, 2164}, 1},
      {"-SMALL declares the bold italic of the new size", 1, 1000, -1689,
       BoundingBox{0, 10000, -9000, -1000}, {"F,6,0,3,14,0,0,1,", "S,0,ab,"},
       "\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax\r\n"
       "% string\r\n"
       "\\font\\FonttenBI=cmbxti10\\relax\r\n" +
           stack_line("430,1689", "\\ixpt\\it ", "a \\\\ b"),
       -2166, std::nullopt, std::nullopt, std::nullopt},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.norotate = 1;
    state.options.small = c.small;
    state.pen_x = c.pen_x;
    state.pen_y = c.pen_y;
    state.box = c.box;
    EXPECT_EQ(test::run_records(fixture, c.records), c.work) << c.note;
    EXPECT_EQ(state.pen_x, c.pen_x) << c.note;
    EXPECT_EQ(state.pen_y, c.pen_y_after) << c.note;
    if (c.tally) {
      EXPECT_EQ(state.line_tally, *c.tally) << c.note;
    }
    if (c.box_after) {
      expect_box(state.box, c.box_after->xmin, c.box_after->xmax, c.box_after->ymin,
                 c.box_after->ymax);
    }
    if (c.size_index) {
      EXPECT_EQ(state.size_index, *c.size_index) << c.note;
    }
  }
}

// S and K differ in what they pass on: a high byte or a control character becomes a blank row in S
// but is written as it stands in K. Both turn a space into a blank row and parentheses into arcs,
// and an empty string still writes an empty stack.
TEST(TextStacked, WritesEachItemOnARow) {
  struct Case {
    std::string record;
    std::string items;
  } cases[] = {
      {"S,0, (),", "\\phantom{t} \\\\ $\\frown$ \\\\ $\\smile$"},
      {"S,0,\xC8\t%,", "\\phantom{t} \\\\ \\phantom{t} \\\\ \\%"},
      {"S,0,a\\\\b,", "a \\\\ {\\vipt $|$} \\\\ b"},
      {"S,0,-^,", "$-$ \\\\ {\\tt\\symbol{'136}}"},
      {"S,0,,", ""},
      {"K,0,\xC8(%,", "\xC8 \\\\ $\\frown$ \\\\ \\%"},
      {"K,0, \x01),", "\\phantom{t} \\\\ \x01 \\\\ $\\smile$"},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.norotate = 1;
    state.pen_x = 1000;
    state.pen_y = 2000;
    // With ymax at 30000 no stack here reaches the top, so each record gives a single column.
    set_box(state, 0, 10000, -9000, 30000);
    EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, c.record}),
              "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", c.items))
        << c.record;
  }
}

TEST(TextStacked, ChoosesTheBreakAndPadsTheHead) {
  const std::string pad = " \\\\ \\phantom{t}";
  const std::string bar = "{\\vipt $|$}";
  struct Case {
    std::string record;
    int16_t ymax;
    // False for AeIoU although its five rows reach -679, above the top of -1000: no break is
    // found, so it stays in one column.
    bool split;
    std::string rest;
    // The head is padded with blanks up to the number of rows that fit between the pen and ymax.
    // With ymax at -1000 there is room for 1000 / 264, so 3 rows: "a" and its bar get one blank,
    // while "a", "b" and a bar get none. A K head gets no bar.
    std::string head;
    // Counts the rows of `rest` alone, at about 264 for S and 298 for K; the head and its padding
    // don't move the pen.
    int16_t pen_y;
  } cases[] = {
      {"S,0,AeIoU,", -1000, false, "A \\\\ e \\\\ I \\\\ o \\\\ U", "", 2000 - 1321},
      {"S,0,ab- cd,", -1000, true, "\\phantom{t} \\\\ c \\\\ d", "a \\\\ b \\\\ " + bar,
       2000 - 792},
      {"S,0,ab\\cd,", -1000, true, "b \\\\ " + bar + " \\\\ c \\\\ d", "a \\\\ " + bar + pad,
       2000 - 1056},
      {"S,0,a\\bcd,", -1000, true, "b \\\\ c \\\\ d", "a \\\\ " + bar + pad, 2000 - 792},
      // A break after the first character still splits; no row fits below ymax, so no pad.
      {"S,0,xyz,", -1800, true, "y \\\\ z", "x \\\\ " + bar, 2000 - 528},
      // 12 x 3000 is beyond 16 bits: the head still gets its four blanks.
      {"S,0,Displacement,", 1000, true, "c \\\\ e \\\\ m \\\\ e \\\\ n \\\\ t",
       "D \\\\ i \\\\ s \\\\ p \\\\ l \\\\ a \\\\ " + bar + pad + pad + pad + pad, 2000 - 1585},
      {"K,0,\xA4\xA2\xA4\xA4,", -1000, true, "\xA4 \\\\ \xA4", "\xA4 \\\\ \xA2" + pad, 2000 - 596},
      // A single K byte splits into an empty head and the byte.
      {"K,0,\xA4,", -1800, true, "\xA4", "", 2000 - 298},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.norotate = 1;
    state.pen_x = 1000;
    state.pen_y = 2000;
    // The pen at 1000 is left of the middle, 5000, so the second part stands at 1000 - 361 = 639
    // and the head one column step further left, at 639 - 353 = 286.
    set_box(state, 0, 10000, -9000, c.ymax);
    std::string expected = "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", c.rest);
    // The head is written after the rest of the string, though it is read first: vertical columns
    // run from right to left only in placement, and here the left one holds the beginning.
    if (c.split) expected += stack_line("286,-2000", "\\xpt\\rm", c.head);
    EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, c.record}), expected) << c.record;
    // The second column adds one line to the tally.
    EXPECT_EQ(state.line_tally, c.split ? 4 : 3) << c.record;
    EXPECT_EQ(state.pen_x, 1000) << c.record;
    EXPECT_EQ(state.pen_y, c.pen_y) << c.record;
  }
}

// On the start box ymin is 0 and ymax -21000, so the ratio is -21000 over the stack's top.
TEST(TextStacked, SmallWithoutAUsableRatioKeepsTheSize) {
  // The stack is two rows, 528 high, so its top is 528 - pen_y. The first two cases keep index 2,
  // ten points; the last ends at index 0, eight points, despite the negative size asked for.
  struct Case {
    int16_t pen_y;
    std::string font;
    int16_t size_index;
  } cases[] = {
      {528, "\\xpt\\rm ", 2},     // top 0: nothing to divide by
      {527, "\\xpt\\rm ", 2},     // top 1: 10 x -21000 is beyond 16 bits
      {428, "\\viiipt\\rm ", 0},  // top 100: 10 x -210 asks for -2100 points
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.norotate = 1;
    state.options.small = 1;
    state.pen_x = 1000;
    state.pen_y = c.pen_y;
    // The stack starts at the negated pen, and its x stays 639 even when the font shrinks to eight
    // points.
    std::string put = "639," + std::to_string(-c.pen_y);
    EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, "S,0,ab,"}),
              "% string\r\n" + stack_line(put, c.font, "a \\\\ b"))
        << c.pen_y;
    EXPECT_EQ(state.size_index, c.size_index) << c.pen_y;
    EXPECT_EQ(state.pen_x, 1000) << c.pen_y;
  }
}

}  // namespace
}  // namespace vxt
