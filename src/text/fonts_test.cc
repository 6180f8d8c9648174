#include "text/fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/state_fixture.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

std::string font_record(int family, int style, int size, int vertical) {
  return "F,6," + std::to_string(family) + "," + std::to_string(style) + "," +
         std::to_string(size) + ",0,0," + std::to_string(vertical) + ",";
}

TEST(TextFonts, RecordSelectsCommandSizeAndDirection) {
  // The record's fields (family, style, size, vertical), the options, and what the state holds
  // afterwards: the font command, the size index, the direction and the declarations written.
  struct Case {
    int family = 0, style = 0, size = 10, vertical = 0;
    int16_t ascii = 0;
    float scale = 1.0f;
    std::string command;
    int16_t size_index;
    bool vertical_font = false;
    std::string declarations = "";
  } cases[] = {
      // clang-format off
      // The size snaps down to the nearest of the nine point sizes, from 8 to 25 points.
      {.size = 10, .command = "\\xpt\\rm", .size_index = 2},
      {.size = 13, .command = "\\xiipt\\rm", .size_index = 4},
      {.size = 30, .command = "\\xxvpt\\rm", .size_index = 8},
      {.style = 1, .size = 9, .command = "\\ixpt\\bf", .size_index = 1},
      {.style = 2, .size = 8, .command = "\\viiipt\\it", .size_index = 0},
      {.size = 0, .command = "\\viiipt\\rm", .size_index = 0},
      {.size = -40, .command = "\\viiipt\\rm", .size_index = 0},
      // The scale applies to the size: 10 * 0.5 is below 8 points.
      {.size = 10, .scale = 0.5f, .command = "\\viiipt\\rm", .size_index = 0},
      // 16 * 1.5 + 0.9 floors to 24, which snaps down to 20 points.
      {.size = 16, .scale = 1.5f, .command = "\\xxpt\\rm", .size_index = 7},
      // Only 1 is vertical.
      {.vertical = 1, .command = "\\xpt\\rm", .size_index = 2, .vertical_font = true},
      {.vertical = 2, .command = "\\xpt\\rm", .size_index = 2},
      // Family 1 is Latin as 0 is; 2 (mincho) and 3 (gothic) add a Japanese font command.
      {.family = 1, .command = "\\xpt\\rm", .size_index = 2},
      {.family = 2, .style = 1, .size = 12, .command = "\\xiipt\\bf\\twelvedm", .size_index = 4},
      {.family = 3, .size = 20, .command = "\\xxpt\\rm\\twentydg", .size_index = 7},
      // -ASCII: its own Japanese commands; gothic at 20 and 25 points is declared first.
      {.family = 3, .size = 20, .ascii = 1, .command = "\\xxpt\\rm\\twtygt", .size_index = 7,
       .declarations = "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n"},
      {.family = 3, .style = 2, .size = 25, .ascii = 1, .command = "\\xxvpt\\it\\twfvgt",
       .size_index = 8, .declarations = "\\font\\twfvgt=goth10 scaled \\magstep5\\relax\r\n"},
      {.family = 3, .size = 8, .ascii = 1, .command = "\\viiipt\\rm\\egtmin", .size_index = 0},
      {.family = 2, .size = 17, .ascii = 1, .command = "\\xviipt\\rm\\svtnmin", .size_index = 6},
      // Bold italic: italic at 8 and 9 points, yet the 10-point font is declared; from 10
      // points a font of its own, declared at its magnification.
      {.style = 3, .size = 8, .command = "\\viiipt\\it", .size_index = 0,
       .declarations = "\\font\\FonttenBI=cmbxti10\\relax\r\n"},
      {.style = 3, .size = 11, .command = "\\xipt\\FontelvBI", .size_index = 3,
       .declarations = "\\font\\FontelvBI=cmbxti10 scaled \\magstephalf\\relax\r\n"},
      {.style = 3, .size = 14, .command = "\\xivpt\\FontfrtnBI", .size_index = 5,
       .declarations = "\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax\r\n"},
      {.family = 3, .style = 3, .size = 20, .ascii = 1, .command = "\\xxpt\\FonttwtyBI\\twtygt",
       .size_index = 7,
       .declarations = "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n"
                       "\\font\\FonttwtyBI=cmbxti10 scaled \\magstep4\\relax\r\n"},
      // A style outside 0..3 selects roman.
      {.style = 7, .size = 25, .command = "\\xxvpt\\rm", .size_index = 8},
      {.style = -1, .command = "\\xpt\\rm", .size_index = 2},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.ascii = c.ascii;
    state.options.scale = c.scale;
    init_text_tables(state);
    std::string record = font_record(c.family, c.style, c.size, c.vertical);
    EXPECT_EQ(test::run_records(fixture, {record}), c.declarations) << record;
    EXPECT_EQ(state.font_command, c.command) << record;
    EXPECT_EQ(state.size_index, c.size_index) << record;
    EXPECT_EQ(state.vertical_font, c.vertical_font) << record;
    EXPECT_EQ(state.font_style, c.style) << record;
    EXPECT_EQ(state.font_family, c.family) << record;
    EXPECT_EQ(state.line_tally, 1) << record;
  }
}

TEST(TextFonts, EachDeclarationIsWrittenOnce) {
  test::StateFixture fixture;
  fixture.state.options.ascii = 1;
  init_text_tables(fixture.state);
  std::string work = test::run_records(
      fixture, {font_record(0, 3, 8, 0), font_record(0, 3, 9, 0), font_record(0, 3, 10, 0),
                font_record(0, 3, 11, 0), font_record(0, 3, 8, 0), font_record(0, 3, 11, 0),
                font_record(3, 0, 20, 0), font_record(3, 0, 25, 0), font_record(3, 1, 20, 0),
                font_record(3, 1, 25, 0)});
  EXPECT_EQ(work,
            "\\font\\FonttenBI=cmbxti10\\relax\r\n"
            "\\font\\FontelvBI=cmbxti10 scaled \\magstephalf\\relax\r\n"
            "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n"
            "\\font\\twfvgt=goth10 scaled \\magstep5\\relax\r\n");
  EXPECT_EQ(fixture.state.font_command, "\\xxvpt\\bf\\twfvgt");
  EXPECT_EQ(fixture.state.line_tally, 10);
}

// Bold italic at 8, 9 and 10 points is the one 10-point font: whichever of the three comes
// first declares it for all three.
TEST(TextFonts, TheTenPointBoldItalicIsDeclaredOnceFromAnyOfItsSizes) {
  for (std::vector<int> sizes : {std::vector<int>{9, 10, 8}, std::vector<int>{10, 8, 9}}) {
    test::StateFixture fixture;
    std::vector<std::string> records;
    for (int size : sizes) records.push_back(font_record(0, 3, size, 0));
    EXPECT_EQ(test::run_records(fixture, records), "\\font\\FonttenBI=cmbxti10\\relax\r\n")
        << "first " << sizes[0] << " points";
  }
}

TEST(TextFonts, ParametersBeyondTheCountKeepEarlierValues) {
  test::StateFixture fixture;
  test::run_records(fixture, {font_record(0, 1, 12, 1), "F,3,0,2,17,"});
  EXPECT_TRUE(fixture.state.vertical_font);
  EXPECT_EQ(fixture.state.font_command, "\\xviipt\\it");
}

TEST(TextFonts, RequestBeyondSixteenBitsIsOverflow) {
  test::StateFixture fixture;
  fixture.state.options.scale = 2.0f;
  try {
    test::run_records(fixture, {font_record(0, 0, 32767, 0)});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), "Overflow");
  }
}

}  // namespace
}  // namespace vxt
