/*
 * Runs font and string records together and checks the written put line, the pen after the string
 * and the bounding box. The expected pen values pin the character widths, and the box values pin
 * the heights, so a change in the metrics shows here even when the text stays the same.
 */
#include "text/horizontal_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "test_support/expect_box.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

using test::expect_box;

constexpr const char* kTenPointRoman = "F,6,0,0,10,0,0,0,";

TEST(TextHorizontal, SetsAbAtTwelvePoints) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.pen_x = 1000;
  state.pen_y = 2000;
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,12,0,0,0,", "S,0,Ab,"}),
            "% string\r\n\\put(1000,-2000){{\\xiipt\\rm Ab}}\r\n");
  EXPECT_EQ(state.pen_x, 1550);
  EXPECT_EQ(state.pen_y, 2000);
  // The box uses written coordinates, where y is negated, while the pen keeps its own sign. The
  // tally below is one for the font record and two for the string.
  expect_box(state.box, 1000, 1550, -2000, -1712);
  EXPECT_EQ(state.line_tally, 3);
}

TEST(TextHorizontal, WritesEachCharacterInItsOwnWay) {
  // S escapes what LaTeX treats specially and turns a run of backslashes into one bar, whatever
  // its length. K leaves characters as they are but still shortens a run to one backslash, and its
  // pen moves 321 for each byte written. The wide option changes how a blank is written, not how
  // far the pen moves: "a b" ends at 487 either way.
  struct Case {
    std::string record;
    int16_t wide;
    std::string text;
    int16_t pen_x;
  } cases[] = {
      {"S,0,%,", 0, "\\%", 292},
      {"S,0,<,", 0, "$<$", 273},
      {"S,0,^,", 0, "{\\tt\\symbol{'136}}", 184},
      {"S,0,~,", 0, "{\\tt\\symbol{'176}}", 184},
      {"S,0,#$&_{},", 0, "\\#\\$\\&\\_\\{\\}", 1216},
      {"S,0,>-|,", 0, "$>$$-$$|$", 643},
      {"S,0,a\\b,", 0, "a{\\vipt $|$}b", 487},
      {"S,0,a\\\\\\b,", 0, "a{\\vipt $|$}b", 487},
      {"S,0,\\\\a\\\\,", 0, "{\\vipt $|$}a{\\vipt $|$}", 409},
      {"S,0,a b,", 0, "a~b", 487},
      {"S,0,a b,", 1, "a\\phantom{E}b", 487},
      {"S,0,a\tb,", 0, "a~b", 487},
      {"S,0,a\tb,", 1, "a\\phantom{E}b", 487},
      {"S,0,\xC8\x7F,", 0, "~~", 234},
      {"S,0,,", 0, "", 0},
      {"S,0,x,y,", 0, "x,y", 185 + 58 + 185},
      {"K,0,a%\\b,", 0, "a%\\b", 4 * 321},
      {"K,0,\xA4\xA2\\\\,", 0, "\xA4\xA2\\", 3 * 321},
      {"K,0,~ \t,", 1, "~ \t", 3 * 321},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    fixture.state.options.wide = c.wide;
    std::string work = test::run_records(fixture, {kTenPointRoman, c.record});
    EXPECT_EQ(work, "% string\r\n\\put(0,0){{\\xpt\\rm " + c.text + "}}\r\n") << c.record;
    EXPECT_EQ(fixture.state.pen_x, c.pen_x) << c.record;
  }
}

TEST(TextHorizontal, NotesTheHeightOfTheStringKind) {
  // An empty string still notes its height, so the box grows to 240 with no width. The K case is
  // two bytes of 321 each, and is taller.
  struct Case {
    std::string record;
    int xmax, ymax;
  } cases[] = {
      {"S,0,,", 0, 240},
      {"S,0,A,", 263, 240},
      {"K,0,\xA4\xA2,", 642, 270},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    test::run_records(fixture, {kTenPointRoman, c.record});
    expect_box(fixture.state.box, 0, c.xmax, 0, c.ymax);
  }
}

TEST(TextHorizontal, AddsTheOriginWhenWriting) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.origin_x = 100;
  state.origin_y = 50;
  state.pen_x = 1000;
  state.pen_y = 2000;
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,1,10,0,0,0,", "S,0,A,"}),
            "% string\r\n\\put(1100,-2050){{\\xpt\\bf A}}\r\n");
  // The origin is added only to what is written: the pen ends at 1305, the box at 1405.
  EXPECT_EQ(state.pen_x, 1305);
  expect_box(state.box, 1100, 1405, -2050, -1809);
}

TEST(TextHorizontal, BeforeAnyFontRecordSetsEightPointRoman) {
  test::StateFixture fixture;
  // With no font record the command is empty, leaving just the blank after the braces, while the
  // metrics use size index 0.
  EXPECT_EQ(test::run_records(fixture, {"S,0,A,"}), "% string\r\n\\put(0,0){{ A}}\r\n");
  EXPECT_EQ(fixture.state.pen_x, 210);
  expect_box(fixture.state.box, 0, 210, 0, 192);
}

TEST(TextHorizontal, PenMovedBeyondSixteenBitsIsOverflow) {
  test::StateFixture fixture;
  // Only 67 units remain below 32767, less than the width of a W at 10 points.
  fixture.state.pen_x = 32700;
  try {
    test::run_records(fixture, {kTenPointRoman, "S,0,W,"});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), "Overflow");
  }
}

}  // namespace
}  // namespace vxt
