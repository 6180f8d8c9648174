#include "text/vertical_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/expect_box.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

using test::expect_box;

constexpr const char* kTenPointVertical = "F,6,0,0,10,0,0,1,";

void set_box(ConverterState& state, int16_t xmin, int16_t xmax, int16_t ymin, int16_t ymax) {
  state.box = BoundingBox{xmin, xmax, ymin, ymax};
}

std::string stack_line(const std::string& put, const std::string& font, const std::string& items) {
  return "\\put(" + put + "){{" + font + "\\shortstack{" + items + "}}}\r\n";
}

TEST(TextRotated, TurnsAbByTheDriversSpecials) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.pen_x = 1000;
  state.pen_y = 2000;
  EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, "S,0,ab,"}),
            "% string\r\n"
            "\\put(1000,-2000){\\special{rt 0 0 -1.57080}%\r\n"
            "{\\xpt\\rm \\makebox(0,0)[bl]{ab}}%\r\n"
            "\\special{rt 0 0 0}}\r\n");
  EXPECT_EQ(state.pen_x, 1000);
  EXPECT_EQ(state.pen_y, 1630);
  expect_box(state.box, 760, 1000, -2000, -1630);
  EXPECT_EQ(state.line_tally, 3);
}

TEST(TextRotated, KanjiBytesMoveUpByTheKanjiAdvance) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.origin_x = 100;
  state.origin_y = 50;
  state.pen_x = 1000;
  state.pen_y = 2000;
  EXPECT_EQ(test::run_records(fixture, {"F,6,2,0,10,0,0,1,", "K,0,\xA4\xA2%,"}),
            "% string\r\n"
            "\\put(1100,-2050){\\special{rt 0 0 -1.57080}%\r\n"
            "{\\xpt\\rm\\tendm \\makebox(0,0)[bl]{\xA4\xA2%}}%\r\n"
            "\\special{rt 0 0 0}}\r\n");
  EXPECT_EQ(state.pen_y, 2000 - 3 * 321);
  expect_box(state.box, 830, 1100, -2050, -1087);
}

TEST(TextStacked, StacksAbBelowTheTop) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.norotate = 1;
  state.pen_x = 1000;
  state.pen_y = 2000;
  set_box(state, 2000, 0, 0, -1472);
  EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, "S,0,ab,"}),
            "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", "a \\\\ b"));
  EXPECT_EQ(state.pen_x, 1000);
  EXPECT_EQ(state.pen_y, 1472);
  expect_box(state.box, 639, 834, -2000, -1472);
  EXPECT_EQ(state.line_tally, 3);
}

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
    set_box(state, 0, 10000, -9000, 30000);
    EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, c.record}),
              "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", c.items))
        << c.record;
  }
}

TEST(TextStacked, SplitsPressureIntoTwoColumns) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.norotate = 1;
  state.pen_x = 1000;
  state.pen_y = 2000;
  set_box(state, 0, 10000, -9000, -1000);
  EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, "S,0,Pressure,"}),
            "% string\r\n" +
                stack_line("639,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
                stack_line("286,-2000", "\\xpt\\rm",
                           "P \\\\ r \\\\ e \\\\ s \\\\ {\\vipt $|$}"));
  EXPECT_EQ(state.line_tally, 1 + 3);
  EXPECT_EQ(state.pen_x, 1000);
  EXPECT_EQ(state.pen_y, 944);
  expect_box(state.box, 0, 10000, -9000, -679);
}

TEST(TextStacked, RightOfTheMiddleShiftsByTheAdvanceLessAColumn) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.norotate = 1;
  state.pen_x = 8000;
  state.pen_y = 2000;
  set_box(state, 0, 10000, -9000, -1000);
  EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, "S,0,Pressure,"}),
            "% string\r\n" +
                stack_line("7992,-2000", "\\xpt\\rm ", "s \\\\ u \\\\ r \\\\ e") +
                stack_line("7639,-2000", "\\xpt\\rm",
                           "P \\\\ r \\\\ e \\\\ s \\\\ {\\vipt $|$}"));
  EXPECT_EQ(state.pen_x, 8000);
  EXPECT_EQ(state.pen_y, 944);
}

TEST(TextStacked, ChoosesTheBreakAndPadsTheHead) {
  const std::string pad = " \\\\ \\phantom{t}";
  const std::string bar = "{\\vipt $|$}";
  struct Case {
    std::string record;
    int16_t ymax;
    bool split;
    std::string rest;
    std::string head;
    int16_t pen_y;
  } cases[] = {
      {"S,0,AeIoU,", -1000, false, "A \\\\ e \\\\ I \\\\ o \\\\ U", "", 2000 - 1321},
      {"S,0,ab- cd,", -1000, true, "\\phantom{t} \\\\ c \\\\ d", "a \\\\ b \\\\ " + bar,
       2000 - 792},
      {"S,0,ab\\cd,", -1000, true, "b \\\\ " + bar + " \\\\ c \\\\ d", "a \\\\ " + bar + pad,
       2000 - 1056},
      {"S,0,a\\bcd,", -1000, true, "b \\\\ c \\\\ d", "a \\\\ " + bar + pad, 2000 - 792},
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
    set_box(state, 0, 10000, -9000, c.ymax);
    std::string expected = "% string\r\n" + stack_line("639,-2000", "\\xpt\\rm ", c.rest);
    if (c.split) expected += stack_line("286,-2000", "\\xpt\\rm", c.head);
    EXPECT_EQ(test::run_records(fixture, {kTenPointVertical, c.record}), expected) << c.record;
    EXPECT_EQ(state.line_tally, c.split ? 4 : 3) << c.record;
    EXPECT_EQ(state.pen_x, 1000) << c.record;
    EXPECT_EQ(state.pen_y, c.pen_y) << c.record;
  }
}

TEST(TextStacked, SmallShrinksFromFourteenToNinePoints) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.norotate = 1;
  state.options.small = 1;
  state.pen_x = 1000;
  state.pen_y = -1689;
  set_box(state, 0, 10000, -9000, -1000);
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,14,0,0,1,", "S,0,ab,"}),
            "% string\r\n" + stack_line("495,1689", "\\ixpt\\rm ", "a \\\\ b"));
  EXPECT_EQ(state.size_index, 1);
  EXPECT_EQ(state.pen_x, 1000);
  EXPECT_EQ(state.pen_y, -2164);
  expect_box(state.box, 0, 10000, -9000, 2164);
}

TEST(TextStacked, SmallShrinkDeclaresTheNewBoldItalic) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.norotate = 1;
  state.options.small = 1;
  state.pen_x = 1000;
  state.pen_y = -1689;
  set_box(state, 0, 10000, -9000, -1000);
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,3,14,0,0,1,", "S,0,ab,"}),
            "\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax\r\n"
            "% string\r\n"
            "\\font\\FonttenBI=cmbxti10\\relax\r\n" +
                stack_line("430,1689", "\\ixpt\\it ", "a \\\\ b"));
  EXPECT_EQ(state.pen_y, -2166);
}

// On the start box ymin is 0 and ymax -21000, so the ratio is -21000 / T.
TEST(TextStacked, SmallWithoutAUsableRatioKeepsTheSize) {
  struct Case {
    int16_t pen_y;
    std::string font;
    int16_t size_index;
  } cases[] = {
      {528, "\\xpt\\rm ", 2},     // T = 0: nothing to divide by
      {527, "\\xpt\\rm ", 2},     // T = 1: 10 x -21000 is beyond 16 bits
      {428, "\\viiipt\\rm ", 0},  // T = 100: 10 x -210 asks for -2100 points
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.norotate = 1;
    state.options.small = 1;
    state.pen_x = 1000;
    state.pen_y = c.pen_y;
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
