// Drawing records: record sequences and the exact lines they write, worked out by hand
// from the rules (scale_round = floor(v * scale + 0.5); X = x + origin_x, Y = -y - origin_y).

#include <gtest/gtest.h>

#include "base/failure.h"
#include "draw/drawing_tables.h"
#include "draw/record_cases.h"
#include "dispatch/read_record.h"
#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

// A comment record that disarms the arrow heads, so that T draws lines; it writes "%,0,x".
const std::string kDisarm = "%,0,x,";
// A filled box with the corners (0, 0) and (1, 1), to show the current fill.
const std::string kUnitBox = "B,5,0,0,1,1,1,";

// ---------------------------------------------------------------------------------------------
// State records: V, N, M, A, O.

const std::vector<RecordCase> kStateCases = {
    {"V_offsets_later_points",
     {"V,2,100,200,", "P,2,10,20,"},
     {"% point", "\\put(110,-220){\\circle{20}}"},
     2,
     Box{110, 110, -220, -220}},
    // V converts aside (params keep 101, 200), P converts in place (51, 100, then 26, 50).
    {"V_converts_aside_P_in_place",
     {"V,2,101,200,", "P,0,", "P,0,"},
     {"% point", "\\put(102,-200){\\circle{20}}", "% point", "\\put(77,-150){\\circle{20}}"},
     4,
     Box{77, 102, -200, -150},
     0.5f},
    {"V_and_N_write_nothing",
     {"V,2,5,5,", "N,2,7,7,", "P,2,0,0,"},
     {"% point", "\\put(5,-5){\\circle{20}}"},
     2},
    // M converts aside: the first T converts 101 to 51 again, the second 51 to 26.
    {"M_converts_aside_T_in_place",
     {kDisarm, "M,2,101,0,", "T,0,", "T,0,"},
     {"%,0,x", "\\path(51,0)(51,0)", "\\path(51,0)(26,0)"},
     3,
     std::nullopt,
     0.5f},
    {"N_rounds_each_displacement",
     {kDisarm, "N,2,1,1,", "N,2,1,1,", "T,2,0,0,"},
     {"%,0,x", "\\path(2,-2)(0,0)"},
     2,
     std::nullopt,
     0.5f},
    {"M_rounds_once",
     {kDisarm, "M,2,2,2,", "T,2,0,0,"},
     {"%,0,x", "\\path(1,-1)(0,0)"},
     2,
     std::nullopt,
     0.5f},
    {"N_wraps_the_pen",
     {kDisarm, "M,2,32767,0,", "N,2,1,-1,", "T,2,0,0,"},
     {"%,0,x", "\\path(-32768,1)(0,0)"},
     2},
    {"pen_is_written_with_the_origin",
     {kDisarm, "M,2,10,20,", "V,2,100,100,", "T,2,0,0,"},
     {"%,0,x", "\\path(110,-120)(100,-100)"},
     2},
    {"A_width_thresholds",
     {"A,2,0,29,", "A,2,0,30,", "A,2,0,59,", "A,2,0,60,", "A,2,0,-5,", "A,2,0,32767,"},
     {"\\thinlines", "\\thicklines", "\\thicklines", "\\Thicklines", "\\thinlines", "\\Thicklines"},
     6},
    {"A_width_is_not_scaled",
     {"A,2,0,60,", "A,2,0,29,"},
     {"\\Thicklines", "\\thinlines"},
     2,
     std::nullopt,
     2.0f},
    {"A_styles_0_to_3",
     {"A,2,1,0,", "L,4,1,2,3,4,", "A,2,2,0,", "L,4,1,2,3,4,", "A,2,3,0,", "L,4,1,2,3,4,",
      "A,2,0,0,", "L,4,1,2,3,4,"},
     {"\\thinlines", "% line", "\\dottedline{75}(1,-2)(3,-4)", "\\thinlines", "% line",
      "\\dashline[50]{250}(1,-2)(3,-4)", "\\thinlines", "% line",
      "\\dashline[50]{250}[50](1,-2)(3,-4)", "\\thinlines", "% line", "\\path(1,-2)(3,-4)"},
     12},
    // Choice: a style outside 0 to 3 is drawn as style 0.
    {"A_style_out_of_range_draws_path",
     {"A,2,4,0,", "L,4,1,2,3,4,", "A,2,-1,0,", "L,4,1,2,3,4,", "A,2,32767,0,", "L,4,1,2,3,4,"},
     {"\\thinlines", "% line", "\\path(1,-2)(3,-4)", "\\thinlines", "% line",
      "\\path(1,-2)(3,-4)", "\\thinlines", "% line", "\\path(1,-2)(3,-4)"},
     9},
    {"O_fill_names",
     {"O,1,0,", "O,1,7,", "O,1,1,", "O,1,6,", "O,1,8,", "O,1,-1,"},
     {"\\filltype{black}%", "\\filltype{white}%", "\\filltype{shade}%", "\\filltype{shade}%",
      "\\filltype{shade}%", "\\filltype{shade}%"},
     6},
    // Each O that selects shade sets the level: 1,2 -> [0.1]; 3,4 -> [0.4]; 5,6 -> [0.7].
    {"O_shade_levels",
     {"O,1,2,", kUnitBox, "O,1,3,", kUnitBox, "O,1,4,", kUnitBox, "O,1,5,", kUnitBox, "O,1,6,",
      kUnitBox, "O,1,1,", kUnitBox},
     {"\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.1]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.4]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.4]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.1]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading"},
     18},
    // Choice: a level outside 1 to 3 is written as the nearest level. 8 gives 4, 9 gives 5
    // -> [0.7]; -1 gives 0, -2 gives -1, 32767 wraps to -16384 -> [0.1].
    {"O_shade_level_out_of_range",
     {"O,1,8,", kUnitBox, "O,1,-1,", kUnitBox, "O,1,-2,", kUnitBox, "O,1,32767,", kUnitBox,
      "O,1,9,", kUnitBox},
     {"\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.1]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.1]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.1]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading"},
     15},
    {"O_is_not_scaled",
     {"O,1,7,", "B,5,0,0,2,2,1,", "O,1,14,", "B,5,0,0,2,2,1,"},
     {"\\filltype{white}%", "% box", "\\whiten\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)",
      "\\filltype{shade}%", "% box", "% \\shadingwithoutoutline",
      "\\shade[0.7]\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)", "% \\outlinedshading"},
     6,
     std::nullopt,
     0.5f},
};

// ---------------------------------------------------------------------------------------------
// Lines, polylines and boxes: L, D, B.

const std::vector<RecordCase> kFigureCases = {
    {"L_worked_example",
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
    // Choice: no prefix at all (a lone "[0.4]" would be set as text); the comments stay.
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
    {"B_worked_example",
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
    // Choice: a shaded box without the fill flag gets no prefix; the comments stay.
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
};

// ---------------------------------------------------------------------------------------------
// Circles and points: C, P.

const std::vector<RecordCase> kCircleCases = {
    {"C_filled",
     {"C,4,100,200,50,1,"},
     {"% circle", "\\put(100,-200){\\circle*{100}}"},
     2,
     Box{50, 150, -250, -150}},
    {"C_open",
     {"C,4,100,200,50,0,", "C,4,100,200,50,2,"},
     {"% circle", "\\put(100,-200){\\circle{100}}", "% circle", "\\put(100,-200){\\circle{100}}"},
     4},
    // 5 -> floor(2.5 + 0.5) = 3, diameter 6; the centre 10 -> 5.
    {"C_scale_half_radius",
     {"C,4,10,10,5,0,"},
     {"% circle", "\\put(5,-5){\\circle{6}}"},
     2,
     Box{2, 8, -8, -2},
     0.5f},
    {"C_negative_radius",
     {"C,4,100,200,-50,0,"},
     {"% circle", "\\put(100,-200){\\circle{-100}}"},
     2,
     Box{50, 150, -250, -150}},
    // 2 * 20000 wraps to -25536.
    {"C_diameter_wraps",
     {"C,4,0,0,20000,1,"},
     {"% circle", "\\put(0,0){\\circle*{-25536}}"},
     2,
     Box{-20000, 20000, -20000, 20000}},
    {"C_ignores_style_and_fill",
     {"A,2,2,0,", "O,1,3,", "C,4,0,0,10,1,"},
     {"\\thinlines", "\\filltype{shade}%", "% circle", "\\put(0,0){\\circle*{20}}"},
     4},
    // C converts 1 to 3 in place; parameter 4 is never converted.
    {"C_converts_in_place",
     {"C,4,10,20,5,1,", "C,0,"},
     {"% circle", "\\put(20,-40){\\circle*{20}}", "% circle", "\\put(40,-80){\\circle*{40}}"},
     4,
     std::nullopt,
     2.0f},
    {"P_point",
     {"P,2,100,200,"},
     {"% point", "\\put(100,-200){\\circle{20}}"},
     2,
     Box{100, 100, -200, -200}},
    {"P_diameter_is_not_scaled",
     {"P,3,100,200,7,"},
     {"% point", "\\put(50,-100){\\circle{20}}"},
     2,
     Box{50, 50, -100, -100},
     0.5f},
    {"P_with_origin",
     {"V,2,-100,-100,", "P,2,0,0,"},
     {"% point", "\\put(-100,100){\\circle{20}}"},
     2,
     Box{-100, 0, 0, 100}},
};

// Runs the rows for V, N, M, A and O. The tally in a row is what the handlers add to line_tally: 1
// for A and O, 2 for L, D and B, nothing for V, N and M. O_is_not_scaled shows why the scale must
// leave O alone: at 0.5 the box corner 2 becomes 1, while O's 14 stays 14 and gives level 15 / 2 =
// 7, written as [0.7]. Scaled to 7, it would select whiten instead.
class StateRecords : public testing::TestWithParam<RecordCase> {};
TEST_P(StateRecords, WritesTheLines) {
  // Each row gets a new state. Origin, pen, line style, fill and params carry over from one record
  // to the next, so with a shared fixture one row would change the lines expected by another.
  StateFixture fixture;
  check_case(GetParam(), fixture);
}
// GoogleTest needs the names that case_name yields to be unique within the suite and built from
// letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Drawing, StateRecords, testing::ValuesIn(kStateCases), case_name);

// Runs the rows for L, D and B. D and B add 2 to the tally whatever they write, so a shaded row
// has more lines than its tally. D_shade expects five lines but a tally of 3: 1 from O and 2 from
// D, with the two shading comments left uncounted.
class Figures : public testing::TestWithParam<RecordCase> {};
TEST_P(Figures, WritesTheLines) {
  StateFixture fixture;
  check_case(GetParam(), fixture);
}
INSTANTIATE_TEST_SUITE_P(Drawing, Figures, testing::ValuesIn(kFigureCases), case_name);

// Runs the rows for C and P. The boxes expected here show that the box is widened from its start
// values and not set from the first point: in P_with_origin the only point is (-100, 100), yet
// xmax and ymin are expected to be 0. In C_negative_radius the box is the same as for a radius of
// 50, although the written diameter keeps its sign.
class Circles : public testing::TestWithParam<RecordCase> {};
TEST_P(Circles, WritesTheLines) {
  StateFixture fixture;
  check_case(GetParam(), fixture);
}
INSTANTIATE_TEST_SUITE_P(Drawing, Circles, testing::ValuesIn(kCircleCases), case_name);

// ---------------------------------------------------------------------------------------------
// State left behind, and failures.

TEST(DrawingTables, HoldTheFormatsTexts) {
  // Line styles are indexed from 0, so entry 0 is a real command here, unlike in the two tables
  // below. The static_asserts in drawing_tables.cc leave out styles 1 and 2 and the ends of the
  // fill names, which are compared in full here.
  EXPECT_EQ(line_style_commands[0], "\\path");
  EXPECT_EQ(line_style_commands[1], "\\dottedline{75}");
  EXPECT_EQ(line_style_commands[2], "\\dashline[50]{250}");
  EXPECT_EQ(line_style_commands[3], "\\dashline[50]{250}[50]");
  // The fill names carry no backslash because put_fill_prefix writes it before the name. Their
  // first five characters matter too: handle_fill_style cuts "blacken" to "black" and "whiten" to
  // "white" for the \filltype line, while "shade" is already five long.
  EXPECT_EQ(fill_names[1], "blacken");
  EXPECT_EQ(fill_names[2], "whiten");
  EXPECT_EQ(fill_names[3], "shade");
  // The brackets belong to the text, since put_fill_prefix puts it straight after the name:
  // "\shade" and "[0.1]" give "\shade[0.1]".
  EXPECT_EQ(shade_level_texts[1], "[0.1]");
  EXPECT_EQ(shade_level_texts[2], "[0.4]");
  EXPECT_EQ(shade_level_texts[3], "[0.7]");
}

// These values decide what a figure looks like when no state record comes before it. Many rows
// above rely on them, for example L_worked_example, which has no V or A and still expects "\path"
// and unshifted points.
TEST(StateFields, StartValues) {
  StateFixture fixture;
  const ConverterState& s = fixture.state;
  EXPECT_EQ(s.origin_x, 0);
  EXPECT_EQ(s.pen_y, 0);
  EXPECT_EQ(s.line_style, 0);
  // Fill type and level start at 1, not 0, because their tables are indexed from 1. A D or B with
  // fill flag 1 and no O before it therefore writes "\blacken", as D_blacken expects.
  EXPECT_EQ(s.fill_type, 1);
  EXPECT_EQ(s.shade_level, 1);
  EXPECT_EQ(s.arrow_state, 0);
}

TEST(StateFields, OriginPenAndParamsAfterVNM) {
  StateFixture fixture;
  fixture.state.options.scale = 0.5f;
  // The comment record comes first so that M only sets the pen; while arrow_mode holds,
  // handle_move_to also calls start_arrow_head. M sets the pen to (2, -1), and N then adds its own
  // rounded displacements, -1 and 2.
  run_records(fixture, {kDisarm, "V,2,-5,5,", "M,3,3,-3,9,", "N,2,-3,3,"});
  const ConverterState& s = fixture.state;
  EXPECT_EQ(s.origin_x, -2);  // floor(-2.5 + 0.5)
  EXPECT_EQ(s.origin_y, 3);
  EXPECT_EQ(s.pen_x, 1);  // 2 + floor(-1.5 + 0.5)
  EXPECT_EQ(s.pen_y, 1);  // -1 + 2
  EXPECT_EQ(s.record.params[1], -3);  // aside: params keep the metafile values
  EXPECT_EQ(s.record.params[2], 3);
  // The 9 is M's third parameter. N brings only two, and reading its record leaves the later
  // entries as they were, which is also what lets a record with count 0 reuse old parameters.
  EXPECT_EQ(s.record.params[3], 9);
  // The one counted line is that of the comment record; V, M and N add nothing.
  EXPECT_EQ(s.line_tally, 1);
}

// Checks the raw level that O stores, before shade_level_text brings it into 1 to 3 for writing.
// Only an O that selects shade sets the level; 0 and 7 change the fill type and leave the level of
// the last shade standing.
TEST(StateFields, OSetsFillTypeAndLevel) {
  struct Step {
    std::string record;
    int16_t fill_type, shade_level;
  };
  // The order of the steps matters, as the level after 7 or 0 comes from an earlier step: 3 stores
  // 2, and the 7 after it still expects 2. The negative values tell floor from truncation: -2
  // gives -1 / 2 = -0.5, floored to -1, where truncation would give 0. At the ends, 32767 + 1
  // wraps to -32768 and halves to -16384, while -32768 + 1 = -32767 halves to -16383.5 and floors
  // to the same -16384.
  const std::vector<Step> steps = {
      {"O,1,3,", 3, 2},  {"O,1,7,", 2, 2},  {"O,1,0,", 1, 2},      {"O,1,8,", 3, 4},
      {"O,1,9,", 3, 5},  {"O,1,0,", 1, 5},  {"O,1,-1,", 3, 0},     {"O,1,-2,", 3, -1},
      {"O,1,-3,", 3, -1}, {"O,1,32767,", 3, -16384}, {"O,1,-32768,", 3, -16384},
      {"O,1,1,", 3, 1},  {"O,1,7,", 2, 1},
  };
  // One fixture serves all the steps, since a new one would reset the level to 1 and hide whether
  // 7 and 0 keep it.
  StateFixture fixture;
  for (const Step& step : steps) {
    // Records are run one at a time so that both fields can be checked after each; the record text
    // in the message tells which step failed.
    run_records(fixture, {step.record});
    EXPECT_EQ(fixture.state.fill_type, step.fill_type) << step.record;
    EXPECT_EQ(fixture.state.shade_level, step.shade_level) << step.record;
  }
}

// The field keeps -7 as read. The range is applied only when a figure is drawn, where
// line_style_command turns it into style 0, so code that indexes line_style_commands by this field
// must go through that function.
TEST(StateFields, ALineStyleUnchecked) {
  StateFixture fixture;
  run_records(fixture, {"A,2,-7,0,"});
  EXPECT_EQ(fixture.state.line_style, -7);
}

// A D record whose points would read past entry 128: only the 63 points within the array.
TEST(Polyline, PointsBeyondEntry128AreNotDrawn) {
  // Point k uses parameters 2k+1 and 2k+2, so point 63 ends exactly at entry 128 and point 64
  // would need 129 and 130. The counts are the last that fits, the first that does not, and the
  // largest 16-bit value; all three must give the same text.
  for (int n : {63, 64, 32767}) {
    // The 128 parameters are the count, the fill flag and 63 pairs. The flag is 0, so "\path"
    // stands without a prefix even though the fill type starts as blacken.
    std::string record = "D,128," + std::to_string(n) + ",0,";
    std::string expected = "\\path";
    for (int k = 1; k <= 63; ++k) {
      // The y values are negative because the written y is the negated one: the pair 5,-5 is
      // written as (5,5).
      record += std::to_string(k) + ",-" + std::to_string(k) + ",";
      expected += "(" + std::to_string(k) + "," + std::to_string(k) + ")";
    }
    StateFixture fixture;
    // The whole output is compared, so an extra point or a missing line end would show; written
    // lines end in CR LF.
    EXPECT_EQ(run_records(fixture, {record}), crlf_lines({"% polyline", expected})) << n;
    // Points past the limit must not reach the box either, so both maxima stop at the last drawn
    // point, (63, 63).
    EXPECT_EQ(fixture.state.box.xmax, 63);
    EXPECT_EQ(fixture.state.box.ymax, 63);
    // D adds 2 however many points it draws.
    EXPECT_EQ(fixture.state.line_tally, 2);
  }
}

// At scale 2 the record has two points in parameters 3 to 6 and two spare values behind them. The
// conversion loop runs from 3 to 2 * 2 + 2 = 6, and the checks sit on both sides of each end.
TEST(Polyline, ConvertsPointParamsInPlaceOnly) {
  StateFixture fixture;
  fixture.state.options.scale = 2.0f;
  run_records(fixture, {"D,8,2,1,1,2,3,4,5,6,"});
  const auto& p = fixture.state.record.params;
  // Count and flag stay unscaled. If they were converted in place, a following "D,0," would read 4
  // points and a flag of 2, which draws an open line.
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(p[3], 2);
  EXPECT_EQ(p[6], 8);
  EXPECT_EQ(p[7], 5);  // beyond 2n+2: untouched
}

// Covers a conversion that fails in the middle of a figure, after output has begun. What was put
// before the failure stays in the work text, here at least the comment line.
TEST(Failures, OverflowInAFigureKeepsTheCommentLine) {
  StateFixture fixture;
  fixture.state.options.scale = 2.0f;
  // 20000 * 2 = 40000 exceeds the 16-bit maximum of 32767, so converting the first parameter
  // throws.
  EXPECT_THROW(read_record(fixture.state, "L,4,20000,0,0,0,"), Failure);
  // rfind with start position 0 tests for a prefix. Equality would be too strict, as handle_line
  // has already put the line style command when convert_corners fails.
  EXPECT_EQ(fixture.work_text().rfind("% line\r\n", 0), 0U);

  // A second state keeps the text of the failed L out of this check. The radius 16384 doubles to
  // 32768, one more than fits, while the centre converts without trouble.
  StateFixture circle;
  circle.state.options.scale = 2.0f;
  EXPECT_THROW(read_record(circle.state, "C,4,0,0,16384,0,"), Failure);
  EXPECT_EQ(circle.work_text().rfind("% circle\r\n", 0), 0U);
}

// V, N and M write nothing, so an overflow in them must leave the work text empty, in contrast to
// the figures above. Overflow here means a converted value outside 16 bits; the sum that N forms
// with the pen wraps instead, as N_wraps_the_pen shows.
TEST(Failures, OverflowInVNM) {
  // The bad value sits in the second, first and second parameter in turn. For M, -16385 * 2 =
  // -32770 falls below -32768, where -16384 would just fit.
  for (const char* record : {"V,2,0,20000,", "N,2,20000,0,", "M,2,0,-16385,"}) {
    StateFixture fixture;
    fixture.state.options.scale = 2.0f;
    // A try block is used in place of EXPECT_THROW because the text of the failure is checked as
    // well.
    try {
      read_record(fixture.state, record);
      // Reached only when read_record returns normally, which must count as a failed test.
      ADD_FAILURE() << record;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), "Overflow") << record;
    }
    EXPECT_EQ(fixture.work_text(), "") << record;
  }
}

}  // namespace
}  // namespace vxt::test
