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
  struct Case {
    int family, style, size, vertical;
    int16_t ascii;
    float scale;
    std::string command;
    int16_t size_index;
    bool vertical_font;
    std::string declarations;
  } cases[] = {
      {0, 0, 10, 0, 0, 1.0f, "\\xpt\\rm", 2, false, ""},
      {0, 0, 13, 0, 0, 1.0f, "\\xiipt\\rm", 4, false, ""},
      {0, 0, 30, 0, 0, 1.0f, "\\xxvpt\\rm", 8, false, ""},
      {0, 1, 9, 0, 0, 1.0f, "\\ixpt\\bf", 1, false, ""},
      {0, 2, 8, 0, 0, 1.0f, "\\viiipt\\it", 0, false, ""},
      {0, 0, 0, 0, 0, 1.0f, "\\viiipt\\rm", 0, false, ""},
      {0, 0, -40, 0, 0, 1.0f, "\\viiipt\\rm", 0, false, ""},
      {0, 0, 10, 0, 0, 0.5f, "\\viiipt\\rm", 0, false, ""},
      // 16 * 1.5 + 0.9 floors to 24, which snaps down to 20 points.
      {0, 0, 16, 0, 0, 1.5f, "\\xxpt\\rm", 7, false, ""},
      {0, 0, 10, 1, 0, 1.0f, "\\xpt\\rm", 2, true, ""},
      {0, 0, 10, 2, 0, 1.0f, "\\xpt\\rm", 2, false, ""},
      {1, 0, 10, 0, 0, 1.0f, "\\xpt\\rm", 2, false, ""},
      {2, 1, 12, 0, 0, 1.0f, "\\xiipt\\bf\\twelvedm", 4, false, ""},
      {3, 0, 20, 0, 0, 1.0f, "\\xxpt\\rm\\twentydg", 7, false, ""},
      {3, 0, 20, 0, 1, 1.0f, "\\xxpt\\rm\\twtygt", 7, false,
       "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n"},
      {3, 2, 25, 0, 1, 1.0f, "\\xxvpt\\it\\twfvgt", 8, false,
       "\\font\\twfvgt=goth10 scaled \\magstep5\\relax\r\n"},
      {3, 0, 8, 0, 1, 1.0f, "\\viiipt\\rm\\egtmin", 0, false, ""},
      {2, 0, 17, 0, 1, 1.0f, "\\xviipt\\rm\\svtnmin", 6, false, ""},
      {0, 3, 8, 0, 0, 1.0f, "\\viiipt\\it", 0, false, "\\font\\FonttenBI=cmbxti10\\relax\r\n"},
      {0, 3, 11, 0, 0, 1.0f, "\\xipt\\FontelvBI", 3, false,
       "\\font\\FontelvBI=cmbxti10 scaled \\magstephalf\\relax\r\n"},
      {0, 3, 14, 0, 0, 1.0f, "\\xivpt\\FontfrtnBI", 5, false,
       "\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax\r\n"},
      {3, 3, 20, 0, 1, 1.0f, "\\xxpt\\FonttwtyBI\\twtygt", 7, false,
       "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n"
       "\\font\\FonttwtyBI=cmbxti10 scaled \\magstep4\\relax\r\n"},
      {0, 7, 25, 0, 0, 1.0f, "\\xxvpt\\rm", 8, false, ""},
      {0, -1, 10, 0, 0, 1.0f, "\\xpt\\rm", 2, false, ""},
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
