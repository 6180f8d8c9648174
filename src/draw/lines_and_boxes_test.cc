#include "draw/lines_and_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_support/record_cases.h"
#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

// Tallies follow the handlers and not the number of lines: D_negative_count expects seven lines
// but 2 + 1 + 2 = 5, since the shading comments are not counted. In that row the count -3 ends the
// conversion loop at -4, before it starts at 3, so the command is written without points. In
// L_scale_half_rounding ymin is 0 although the lowest written y is 1, because the box is widened
// from its start values.
const std::vector<RecordCase> kLineAndBoxCases = {
    // clang-format off
    {"L_writes_both_points_and_widens_box",
     {"L,4,100,200,300,400,"},
     {"% line", "\\path(100,-200)(300,-400)"},
     2,
     Box{100, 300, -400, -200}},
    {"L_dashed",
     {"A,2,2,10,", "L,4,100,200,300,400,"},
     {"\\thinlines", "% line", "\\dashline[50]{250}(100,-200)(300,-400)"},
     3},
    // 3 -> 2, -3 -> floor(-1) = -1, 5 -> 3, -5 -> floor(-2) = -2 (halves go up).
    {"L_scale_half_rounding",
     {"L,4,3,-3,5,-5,"},
     {"% line", "\\path(2,1)(3,2)"},
     2,
     Box{2, 3, 0, 2},
     0.5f},
    // 10000 + 30000 wraps to -25536; -10000 - (-30000) = 20000; 0 - (-30000) = 30000.
    {"L_written_coordinates_wrap",
     {"V,2,30000,-30000,", "L,4,10000,10000,0,0,"},
     {"% line", "\\path(-25536,20000)(30000,30000)"},
     2,
     Box{-25536, 30000, 0, 30000}},
    // -(-32768) wraps to -32768.
    {"L_negated_y_wraps",
     {"L,4,0,-32768,0,0,"},
     {"% line", "\\path(0,-32768)(0,0)"},
     2,
     Box{0, 0, -32768, 0}},
    // L converts in place; L,0 converts the converted values again.
    {"L_converts_in_place",
     {"L,4,10,20,30,40,", "L,0,"},
     {"% line", "\\path(20,-40)(60,-80)", "% line", "\\path(40,-80)(120,-160)"},
     4,
     std::nullopt,
     2.0f},
    {"L_does_not_move_the_pen",
     {kDisarm, "M,2,5,5,", "L,4,100,200,300,400,", "T,2,0,0,"},
     {"%,0,x", "% line", "\\path(100,-200)(300,-400)", "\\path(5,-5)(0,0)"},
     4},
    {"D_blacken",
     {"D,8,3,1,0,0,100,0,100,100,"},
     {"% polyline", "\\blacken\\path(0,0)(100,0)(100,-100)"},
     2,
     Box{0, 100, -100, 0}},
    {"D_open",
     {"D,8,3,0,0,0,100,0,100,100,"},
     {"% polyline", "\\path(0,0)(100,0)(100,-100)"},
     2,
     Box{0, 100, -100, 0}},
    {"D_fill_flag_2_is_open",
     {"D,8,3,2,0,0,100,0,100,100,"},
     {"% polyline", "\\path(0,0)(100,0)(100,-100)"},
     2},
    {"D_shade",
     {"O,1,3,", "D,8,3,1,0,0,100,0,100,100,"},
     {"\\filltype{shade}%", "% polyline", "% \\shadingwithoutoutline",
      "\\shade[0.4]\\path(0,0)(100,0)(100,-100)", "% \\outlinedshading"},
     3},
    // A shaded polyline without the fill flag gets no prefix at all (a lone "[0.4]" would be
    // set as text); the comments stay.
    {"D_shade_without_fill_flag",
     {"O,1,3,", "D,8,3,0,0,0,100,0,100,100,"},
     {"\\filltype{shade}%", "% polyline", "% \\shadingwithoutoutline",
      "\\path(0,0)(100,0)(100,-100)", "% \\outlinedshading"},
     3},
    {"D_whiten_dotted",
     {"A,2,1,0,", "O,1,7,", "D,4,1,1,5,5,"},
     {"\\thinlines", "\\filltype{white}%", "% polyline", "\\whiten\\dottedline{75}(5,-5)"},
     4},
    {"D_shade_dashed_with_origin",
     {"A,2,3,0,", "O,1,5,", "V,2,10,10,", "D,6,2,1,0,0,20,30,"},
     {"\\thinlines", "\\filltype{shade}%", "% polyline", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\dashline[50]{250}[50](10,-10)(30,-40)", "% \\outlinedshading"},
     4,
     Box{10, 30, -40, -10}},
    // n = 0 converts nothing: the next D converts 40 once (to 20), not twice.
    {"D_zero_points",
     {"D,4,0,1,40,40,", "D,2,1,0,"},
     {"% polyline", "\\blacken\\path", "% polyline", "\\path(20,-20)"},
     4,
     Box{20, 20, -20, -20},
     0.5f},
    {"D_zero_points_widens_nothing",
     {"D,2,0,0,"},
     {"% polyline", "\\path"},
     2,
     kStartBox},
    {"D_negative_count",
     {"D,4,-3,1,7,7,", "O,1,1,", "D,2,-32768,1,"},
     {"% polyline", "\\blacken\\path", "\\filltype{shade}%", "% polyline",
      "% \\shadingwithoutoutline", "\\shade[0.1]\\path", "% \\outlinedshading"},
     5,
     kStartBox},
    // Parameters 3 and 4 come from the L before, already converted in place (60, 80).
    {"D_reads_params_left_by_L",
     {"L,4,10,20,30,40,", "D,2,1,0,"},
     {"% line", "\\path(20,-40)(60,-80)", "% polyline", "\\path(120,-160)"},
     4,
     std::nullopt,
     2.0f},
    {"B_writes_the_closed_path_from_corner_1_and_widens_box",
     {"B,5,0,0,200,100,0,"},
     {"% box", "\\path(0,0)(0,-100)(200,-100)(200,0)(0,0)"},
     2,
     Box{0, 200, -100, 0}},
    {"B_starts_at_corner_1",
     {"B,5,200,100,0,0,0,"},
     {"% box", "\\path(200,-100)(200,0)(0,0)(0,-100)(200,-100)"},
     2,
     Box{0, 200, -100, 0}},
    {"B_is_always_path",
     {"A,2,2,0,", "B,5,0,0,200,100,1,"},
     {"\\thinlines", "% box", "\\blacken\\path(0,0)(0,-100)(200,-100)(200,0)(0,0)"},
     3},
    {"B_whiten",
     {"O,1,7,", "B,5,10,20,30,40,1,"},
     {"\\filltype{white}%", "% box", "\\whiten\\path(10,-20)(10,-40)(30,-40)(30,-20)(10,-20)"},
     3,
     Box{10, 30, -40, -20}},
    // A shaded box without the fill flag gets no prefix; the comments stay.
    {"B_shade_without_fill_flag",
     {"O,1,5,", "B,5,0,0,10,20,0,"},
     {"\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\path(0,0)(0,-20)(10,-20)(10,0)(0,0)", "% \\outlinedshading"},
     3},
    // Only corners 1 and 3 are noted; with the origin (-50, 50) they are (-50,-50), (50,-150).
    {"B_notes_two_corners_with_origin",
     {"V,2,-50,50,", "B,5,0,0,100,100,0,"},
     {"% box", "\\path(-50,-50)(-50,-150)(50,-150)(50,-50)(-50,-50)"},
     2,
     Box{-50, 50, -150, -50}},
    // B converts 1 to 4 in place (scale 0.5: 5 -> 3, 3 -> 2, -5 -> -2, -3 -> -1); flag 1 is
    // not converted.
    {"B_scale_half",
     {"B,5,5,3,-5,-3,1,", "B,0,"},
     {"% box", "\\blacken\\path(3,-2)(3,1)(-2,1)(-2,-2)(3,-2)", "% box",
      "\\blacken\\path(2,-1)(2,0)(-1,0)(-1,-1)(2,-1)"},
     4,
     std::nullopt,
     0.5f},
    // clang-format on
};

// The rows feed the suite RecordCases under the prefix LinesAndBoxes. GoogleTest uses the prefix
// to tell apart several instantiations of one suite, so it must stay unique for this suite.
INSTANTIATE_TEST_SUITE_P(LinesAndBoxes, RecordCases, testing::ValuesIn(kLineAndBoxCases),
                         case_name);

// A D record whose points would read past entry 128: only the 63 points within the array.
TEST(Polyline, PointsBeyondEntry128AreNotDrawn) {
  // handle_polyline lowers the count to (128 - 2) / 2 = 63 before it converts or reads a point, so
  // 64 and 32767 behave like 63.
  for (int n : {63, 64, 32767}) {
    std::string record = "D,128," + std::to_string(n) + ",0,";
    // Line style 0 and fill flag 0 leave just this command before the points.
    std::string expected = "\\path";
    for (int k = 1; k <= 63; ++k) {
      // With no origin set, y is only negated on writing, so -k comes out as k and both
      // coordinates of a point match.
      record += std::to_string(k) + ",-" + std::to_string(k) + ",";
      expected += "(" + std::to_string(k) + "," + std::to_string(k) + ")";
    }
    StateFixture fixture;
    EXPECT_EQ(run_records(fixture, {record}), crlf_lines({"% polyline", expected})) << n;
    // note_point runs once for each point drawn, so the box shows independently of the text where
    // the loop stopped.
    EXPECT_EQ(fixture.state.box.xmax, 63);
    EXPECT_EQ(fixture.state.box.ymax, 63);
    EXPECT_EQ(fixture.state.line_tally, 2);
  }
}

// Pins which entries D changes, since a later record with a smaller count reads what is left in
// them.
TEST(Polyline, ConvertsPointParamsInPlaceOnly) {
  StateFixture fixture;
  fixture.state.options.scale = 2.0f;
  // Two points take parameters 3 to 6 as 1, 2, 3, 4; the 5 and 6 after them belong to no point.
  run_records(fixture, {"D,8,2,1,1,2,3,4,5,6,"});
  const auto& p = fixture.state.record.params;
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  // The first and last converted entries are checked: 1 * 2 = 2 and 4 * 2 = 8.
  EXPECT_EQ(p[3], 2);
  EXPECT_EQ(p[6], 8);
  EXPECT_EQ(p[7], 5);  // beyond 2n+2: untouched
}

// A takes any style, and those outside 0 to 3 draw as style 0; O's shade level is written as
// the nearest of 1 to 3.
TEST(LinesAndBoxes, StylesAndShadeLevelsOutsideTheirRangesDrawAsTheRuleSays) {
  const std::pair<int, std::string> kStyles[] = {
      {0, "\\path"},
      {1, "\\dottedline{75}"},
      {2, "\\dashline[50]{250}"},
      {3, "\\dashline[50]{250}[50]"},
      {4, "\\path"},
      {-1, "\\path"},
      {32767, "\\path"},
  };
  for (const auto& [style, command] : kStyles) {
    StateFixture fixture;
    std::string work =
        run_records(fixture, {"A,2," + std::to_string(style) + ",0,", "L,4,0,0,1,1,"});
    EXPECT_NE(work.find("% line\r\n" + command + "(0,0)(1,-1)\r\n"), std::string::npos)
        << style << ": " << work;
  }
  // A fill f other than 0 and 7 shades at level floor((f + 1) / 2).
  const std::pair<int, std::string> kShades[] = {
      {1, "[0.1]"}, {3, "[0.4]"}, {5, "[0.7]"}, {9, "[0.7]"}, {-1, "[0.1]"}, {-32768, "[0.1]"},
  };
  for (const auto& [fill, level] : kShades) {
    StateFixture fixture;
    std::string work =
        run_records(fixture, {"O,1," + std::to_string(fill) + ",", "D,8,3,1,0,0,100,0,100,100,"});
    EXPECT_NE(work.find("\r\n\\shade" + level + "\\path(0,0)(100,0)(100,-100)\r\n"),
              std::string::npos)
        << fill << ": " << work;
  }
}

// The two records fail at opposite ends of convert_corners: L at parameter 1, with 20000 * 2 =
// 40000, and B at parameter 4, with 16384 * 2 = 32768, one above the 16-bit maximum. The handlers
// write their comment line before converting, so it must be there in both cases; moving the
// conversion to the top of a handler would break this.
TEST(LinesAndBoxes, OverflowKeepsTheCommentLine) {
  expect_failure_after_comment("L,4,20000,0,0,0,", "% line", 2.0f);
  expect_failure_after_comment("B,5,0,0,0,16384,0,", "% box", 2.0f);
}

}  // namespace
}  // namespace vxt::test
