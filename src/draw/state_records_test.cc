/*
 * Runs V, N, M, A and O records through the converter and checks what they leave behind. V, N and
 * M write no text of their own in these cases, so the table follows them with drawing records (T,
 * P, L, B) whose output shows the origin, pen, line style or fill then in force. The records of a
 * case run in order on one state, so each sees what the earlier ones set. The tests after the
 * table read the state fields directly, for values that the written text hides, such as a shade
 * level beyond 1 to 3.
 */
#include "draw/state_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/record_cases.h"
#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

// A filled box with the corners (0, 0) and (1, 1), to show the current fill.
const std::string kUnitBox = "B,5,0,0,1,1,1,";

// Each row gives a name, the records, the expected lines and the line tally, then optionally the
// box and the scale. The tally can be lower than the number of lines: a shaded box writes four but
// counts two, so the six O and B pairs of O_shade_levels write 30 lines and count 18. Rows that
// use M start with kDisarm, a comment record, because an armed M would start an arrow head. In
// O_is_not_scaled a scaled 14 would become 7 and select white; unscaled it gives level 7, written
// as [0.7].
const std::vector<RecordCase> kStateCases = {
    // clang-format off
    // Before any V, M, N, A or O: the pen at (0, 0), no origin, solid lines, black fills (and
    // the arrow heads armed, as the arrow tests show).
    {"start_pen_at_0_0_without_origin_solid",
     {kDisarm, "T,2,100,50,"},
     {"%,0,x", "\\path(0,0)(100,-50)"},
     2,
     Box{0, 100, -50, 0}},
    {"start_fill_is_black", {kUnitBox}, {"% box", "\\blacken\\path(0,0)(0,-1)(1,-1)(1,0)(0,0)"}, 2},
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
    // A style outside 0 to 3 is drawn as style 0.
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
    // A level outside 1 to 3 is written as the nearest level. 8 gives 4, 9 gives 5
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
    // clang-format on
};

// A new row in the table becomes a test without more code here. GoogleTest requires the names that
// case_name yields to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StateRecords, RecordCases, testing::ValuesIn(kStateCases), case_name);

// At scale 0.5 halves round up, also below zero, so -5 becomes -2 and 5 becomes 3. M puts the pen
// at (2, -1), and N then adds (-1, 2).
TEST(StateFields, OriginPenAndParamsAfterVNM) {
  StateFixture fixture;
  fixture.state.options.scale = 0.5f;
  run_records(fixture, {kDisarm, "V,2,-5,5,", "M,3,3,-3,9,", "N,2,-3,3,"});
  const ConverterState& s = fixture.state;
  EXPECT_EQ(s.origin_x, -2);  // floor(-2.5 + 0.5)
  EXPECT_EQ(s.origin_y, 3);
  // The pen is kept without the origin: V has already set -2, yet it does not enter this sum.
  EXPECT_EQ(s.pen_x, 1);              // 2 + floor(-1.5 + 0.5)
  EXPECT_EQ(s.pen_y, 1);              // -1 + 2
  EXPECT_EQ(s.record.params[1], -3);  // aside: params keep the metafile values
  EXPECT_EQ(s.record.params[2], 3);
  // M ignores its third value, and N brings only two, so the 9 is still in place. Had N converted
  // in place, entries 1 and 2 would read -1 and 2.
  EXPECT_EQ(s.record.params[3], 9);
  // The one counted line is the comment from kDisarm; V, M and N count nothing.
  EXPECT_EQ(s.line_tally, 1);
}

// Black and white fills leave the shade level alone, so the level expected after 7 or 0 is that of
// the last shade before it.
TEST(StateFields, OSetsFillTypeAndLevel) {
  struct Step {
    // The level is the stored one, before shade_level_text limits it to 1 to 3 for writing.
    std::string record;
    int16_t fill_type, shade_level;
  };
  // The order matters, as each step starts from the state the previous one left. For -2 the level
  // is floor(-0.5) = -1, where integer division would give 0. For 32767 the sum wraps to -32768,
  // which halves to -16384.
  const std::vector<Step> steps = {
      // clang-format off
      {"O,1,3,", 3, 2},  {"O,1,7,", 2, 2},  {"O,1,0,", 1, 2},      {"O,1,8,", 3, 4},
      {"O,1,9,", 3, 5},  {"O,1,0,", 1, 5},  {"O,1,-1,", 3, 0},     {"O,1,-2,", 3, -1},
      {"O,1,-3,", 3, -1}, {"O,1,32767,", 3, -16384}, {"O,1,-32768,", 3, -16384},
      {"O,1,1,", 3, 1},  {"O,1,7,", 2, 1},
      // clang-format on
  };
  // One fixture serves all steps, so that the level can carry over.
  StateFixture fixture;
  for (const Step& step : steps) {
    run_records(fixture, {step.record});
    EXPECT_EQ(fixture.state.fill_type, step.fill_type) << step.record;
    EXPECT_EQ(fixture.state.shade_level, step.shade_level) << step.record;
  }
}

// A stores the style as it comes; only line_style_command, when a line is drawn, replaces one
// outside 0 to 3 by style 0.
TEST(StateFields, ALineStyleUnchecked) {
  StateFixture fixture;
  run_records(fixture, {"A,2,-7,0,"});
  EXPECT_EQ(fixture.state.line_style, -7);
}

// A converted value outside 16 bits fails, whereas the sum in N wraps. At scale 2, 20000 gives
// 40000 and -16385 gives -32770, just below the limit of -32768.
TEST(StateFields, OverflowInVNMWritesNothing) {
  // M needs no kDisarm here: its conversion fails before the arrow check is reached.
  for (const char* record : {"V,2,0,20000,", "N,2,20000,0,", "M,2,0,-16385,"}) {
    StateFixture fixture;
    fixture.state.options.scale = 2.0f;
    try {
      run_records(fixture, {record});
      // Reached only if the record went through without a failure.
      ADD_FAILURE() << record;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), "Overflow") << record;
    }
    // Unlike L and B, which leave their comment line behind on overflow, these records leave the
    // work text empty.
    EXPECT_EQ(fixture.work_text(), "") << record;
  }
}

}  // namespace
}  // namespace vxt::test
