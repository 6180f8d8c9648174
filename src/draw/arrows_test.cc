// T and the arrow heads of legends. The run starts armed; "%,0,x," disarms, a comment whose
// tail text is "Legend(Arrow)" arms.

#include <gtest/gtest.h>

#include "base/failure.h"
#include "test_support/record_cases.h"
#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

const std::string kArm = "%,0,Legend(Arrow),";

TEST(ArrowHeads, ACommentArmsThemOnlyWhenItIsTheExactLegend) {
  constexpr int16_t armed = ConverterState::kArrowArmed, off = ConverterState::kArrowOff,
                    before = ConverterState::kArrowTwoPoints;
  struct Case {
    std::string line;
    int16_t noblcknarrw;
    int16_t arrow_state;
  } cases[] = {
      {"Q,0,Legend(Arrow),", 0, armed},  {"Q,0,Legend(arrow),", 0, off},
      {"Q,0,Legend(Arrow) ,", 0, off},   {"X,2,5,7,", 0, off},
      {"Q,0,Legend(Arrow),", 1, before}, {"X,2,5,7,", 1, before},
  };
  for (const Case& c : cases) {
    StateFixture fixture;
    fixture.state.options.noblcknarrw = c.noblcknarrw;
    fixture.state.arrow_state = before;
    run_records(fixture, {c.line});
    EXPECT_EQ(fixture.state.arrow_state, c.arrow_state) << c.line;
  }
}

// A head through (100, 100), (200, 150), (100, 200); its centroid is (133, 150).
const std::vector<std::string> kHead = {"M,2,100,100,", "T,2,200,150,", "T,2,100,200,"};
const std::vector<std::string> kHeadLines = {
    "\\shadingwithoutoutline", "\\blacken",        "\\path(100,-100)", "(200,-150)", "(100,-200)",
    "(133,-150)(100,-100)",    "\\outlinedshading"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<RecordCase> kArrowCases = {
    // clang-format off
    {"head_after_legend",
     std::vector<std::string>{kArm} + kHead,
     std::vector<std::string>{"%,0,Legend(Arrow)"} + kHeadLines,
     3,
     Box{100, 200, -200, -100}},
    {"armed_at_start_of_run", kHead, kHeadLines, 2, Box{100, 200, -200, -100}},
    {"legend_from_unknown_letter",
     std::vector<std::string>{kDisarm, "Q,0,Legend(Arrow),"} + kHead,
     std::vector<std::string>{"%,0,x", "%Q,0,Legend(Arrow)"} + kHeadLines,
     4},
    // After the closed head a T writes its point alone and ends arrow mode; the next T draws.
    {"T_after_closed_head",
     kHead + std::vector<std::string>{"T,2,300,300,", "T,2,400,400,"},
     kHeadLines + std::vector<std::string>{"(300,-300)", "\\path(300,-300)(400,-400)"},
     4,
     Box{100, 400, -400, -100}},
    {"M_after_closed_head_starts_another",
     kHead + std::vector<std::string>{"M,2,0,0,", "T,2,30,0,", "T,2,0,30,"},
     kHeadLines + std::vector<std::string>{"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)",
                                           "(30,0)", "(0,-30)", "(10,-10)(0,0)",
                                           "\\outlinedshading"},
     4},
    // An M in state 1 or 2 starts a new head and leaves the old path without its closing lines.
    // Centroid (50 + 60 + 70) / 3 = 60, (50 + 60 + 50) / 3 = 53.33 -> 53.
    {"M_in_open_head_starts_anew",
     {"M,2,0,0,", "T,2,10,10,", "M,2,50,50,", "T,2,60,60,", "T,2,70,50,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "(10,-10)",
      "\\shadingwithoutoutline", "\\blacken", "\\path(50,-50)", "(60,-60)", "(70,-50)",
      "(60,-53)(50,-50)", "\\outlinedshading"},
     3},
    {"T_line_mode_after_M",
     {kDisarm, "M,2,0,0,", "T,2,100,100,"},
     {"%,0,x", "\\path(0,0)(100,-100)"},
     2,
     Box{0, 100, -100, 0}},
    {"T_line_mode_moves_the_pen",
     {kDisarm, "M,2,0,0,", "T,2,100,100,", "T,2,200,0,", "N,2,0,50,", "T,2,0,0,"},
     {"%,0,x", "\\path(0,0)(100,-100)", "\\path(100,-100)(200,0)", "\\path(200,-50)(0,0)"},
     4},
    {"T_line_mode_uses_the_style_and_origin",
     {kDisarm, "A,2,2,0,", "V,2,5,-5,", "T,2,10,10,"},
     {"%,0,x", "\\thinlines", "\\dashline[50]{250}(5,5)(15,-5)"},
     3,
     Box{5, 15, -5, 5}},
    // T converts in place: T,0 converts the converted point again; M converts aside.
    {"T_converts_in_place",
     {kDisarm, "M,2,10,10,", "T,0,", "T,0,"},
     {"%,0,x", "\\path(20,-20)(20,-20)", "\\path(20,-20)(40,-40)"},
     3,
     std::nullopt,
     2.0f},
    {"comment_between_M_and_T_disarms",
     {"M,2,0,0,", "%,0,note,", "T,2,10,10,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "%,0,note", "\\path(0,0)(10,-10)"},
     2},
    {"near_miss_legend_disarms",
     {"%,0,Legend(arrow),", "M,2,0,0,", "T,2,1,1,", "%,0,Legend(Arrow) ,", "T,2,2,2,"},
     {"%,0,Legend(arrow)", "\\path(0,0)(1,-1)", "%,0,Legend(Arrow) ", "\\path(1,-1)(2,-2)"},
     4},
    {"noblcknarrw_from_start",
     {"M,2,0,0,", "T,2,100,100,"},
     {"\\path(0,0)(100,-100)"},
     1,
     std::nullopt,
     1.0f,
     1},
    {"noblcknarrw_ignores_legend",
     std::vector<std::string>{kArm} + kHead,
     {"%,0,Legend(Arrow)", "\\path(100,-100)(200,-150)", "\\path(200,-150)(100,-200)"},
     3,
     std::nullopt,
     1.0f,
     1},
    {"head_in_style_1",
     std::vector<std::string>{"A,2,1,0,"} + kHead,
     {"\\thinlines", "\\shadingwithoutoutline", "\\blacken", "\\dottedline{75}(100,-100)",
      "(200,-150)", "(100,-200)", "(133,-150)(100,-100)", "\\outlinedshading"},
     3},
    // Out-of-range style in a head: drawn as style 0.
    {"head_in_style_out_of_range",
     std::vector<std::string>{"A,2,9,0,"} + kHead,
     std::vector<std::string>{"\\thinlines"} + kHeadLines,
     3},
    // The sums leave the origin out; it is added to the centroid: (133 + 10, 150 + 20).
    {"head_with_origin",
     std::vector<std::string>{"V,2,10,20,"} + kHead,
     {"\\shadingwithoutoutline", "\\blacken", "\\path(110,-120)", "(210,-170)", "(110,-220)",
      "(143,-170)(110,-120)", "\\outlinedshading"},
     2,
     Box{110, 210, -220, -120}},
    // Scale 0.5: 3 -> 2, 5 -> 3, -3 -> -1; sums 4 and 4, centroid 1.33 -> 1.
    {"head_scaled",
     {"M,2,3,3,", "T,2,5,5,", "T,2,-3,-3,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(2,-2)", "(3,-3)", "(-1,1)", "(1,-1)(2,-2)",
      "\\outlinedshading"},
     2,
     std::nullopt,
     0.5f},
    // The sums -2 and 2 over 3: -0.67 rounds to -1, 0.67 to 1; the centroid's y is written
    // negated.
    {"centroid_rounds_to_nearest",
     {"M,2,0,0,", "T,2,-1,1,", "T,2,-1,1,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "(-1,-1)", "(-1,-1)", "(-1,-1)(0,0)",
      "\\outlinedshading"},
     2},
    // A head begun by a T at the start of the run: sums from 0, first point (0, 0).
    {"head_begun_by_T_at_start",
     {"T,2,30,60,", "T,2,0,0,", "T,2,0,0,"},
     {"(30,-60)", "(0,0)", "(0,0)", "(10,-20)(0,0)", "\\outlinedshading"},
     3,
     Box{0, 30, -60, 0}},
    // A head begun by a T after re-arming: the sums go on from the last head (400, 450), and the
    // head closes with the last head's first point: (406 / 3, 456 / 3) = (135.33, 152).
    {"head_begun_by_T_after_a_head",
     kHead + std::vector<std::string>{kArm, "T,2,5,5,", "T,2,1,1,", "T,2,0,0,"},
     kHeadLines + std::vector<std::string>{"%,0,Legend(Arrow)", "(5,-5)", "(1,-1)", "(0,0)",
                                           "(135,-152)(100,-100)", "\\outlinedshading"},
     6},
    // The origin moved between the head's M and its close: the first point and the centroid are
    // written with the origin of the closing T.
    {"origin_at_close_applies",
     {"M,2,0,0,", "T,2,30,0,", "V,2,100,0,", "T,2,0,30,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "(30,0)", "(100,-30)",
      "(110,-10)(100,0)", "\\outlinedshading"},
     2},
    // M adds nothing to the tally, not even with a head start; T adds 1 even when closing.
    {"tally_of_M_and_T",
     {"M,2,0,0,", "M,2,0,0,", "M,2,0,0,"},
     {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "\\shadingwithoutoutline",
      "\\blacken", "\\path(0,0)", "\\shadingwithoutoutline", "\\blacken", "\\path(0,0)"},
     0,
     Box{0, 0, 0, 0}},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(ArrowHeads, RecordCases, testing::ValuesIn(kArrowCases), case_name);

// The state machine: arrow_state after each record.
TEST(ArrowState, CountsTheHeadsPointsAndReArmsOnALegend) {
  struct Step {
    std::string record;
    int16_t state;
  };
  constexpr int16_t armed = ConverterState::kArrowArmed, one = ConverterState::kArrowOnePoint,
                    two = ConverterState::kArrowTwoPoints, closed = ConverterState::kArrowClosed,
                    off = ConverterState::kArrowOff;
  // The values follow each other: T counts through them.
  static_assert(one == armed + 1 && two == one + 1 && closed == two + 1 && off == closed + 1);
  const std::vector<Step> steps = {
      // clang-format off
      {"T,2,1,1,", one}, {"T,2,1,1,", two}, {"T,2,1,1,", closed}, {"T,2,1,1,", off},
      {"T,2,1,1,", off}, {"M,2,0,0,", off}, {kArm, armed},        {"M,2,0,0,", one},
      {"L,4,0,0,1,1,", one}, {"V,2,0,0,", one}, {"A,2,0,0,", one}, {"O,1,3,", one},
      {"P,2,0,0,", one}, {"C,4,0,0,1,0,", one}, {"B,5,0,0,1,1,0,", one}, {"D,2,0,0,", one},
      {"N,2,1,1,", one}, {"M,2,0,0,", one}, {"T,2,1,1,", two}, {"M,2,0,0,", one},
      {"T,2,1,1,", two}, {"T,2,1,1,", closed}, {"M,2,0,0,", one}, {"%,0,x,", off},
      {"Q,0,Legend(Arrow),", armed}, {"X,1,5,", off},
      // clang-format on
  };
  StateFixture fixture;
  for (const Step& step : steps) {
    run_records(fixture, {step.record});
    EXPECT_EQ(fixture.state.arrow_state, step.state) << step.record;
  }
}

TEST(ArrowState, NoblcknarrwNeverChangesIt) {
  StateFixture fixture;
  fixture.state.options.noblcknarrw = 1;
  for (const std::string& record :
       {kArm, std::string("M,2,0,0,"), std::string("T,2,1,1,"), kDisarm, std::string("T,2,1,1,")}) {
    run_records(fixture, {record});
    EXPECT_EQ(fixture.state.arrow_state, ConverterState::kArrowArmed) << record;
  }
}

TEST(ArrowState, AHeadKeepsItsFirstPointAndSumsWithoutTheOrigin) {
  StateFixture fixture;
  fixture.state.options.scale = 0.5f;
  run_records(fixture, {"V,2,100,100,", "M,2,-7,9,", "T,2,5,-5,"});
  const ConverterState& s = fixture.state;
  // Converted, without the origin: -7 -> -3, 9 -> 5, 5 -> 3, -5 -> -2.
  EXPECT_EQ(s.arrow_first_x, -3);
  EXPECT_EQ(s.arrow_first_y, 5);
  EXPECT_EQ(s.arrow_sum_x, 0.0f);
  EXPECT_EQ(s.arrow_sum_y, 3.0f);
  EXPECT_EQ(s.pen_x, 3);
  EXPECT_EQ(s.pen_y, -2);
  EXPECT_EQ(s.record.params[1], 3);  // T converted in place
}

// A centroid outside the 16-bit range ends the run with "Overflow". Sums of 30000 six
// times give 180000, and 60000 does not fit. The point line of the closing T is written first.
TEST(ArrowState, CentroidOverflow) {
  StateFixture fixture;
  run_records(fixture, {"M,2,30000,0,", "T,2,30000,0,", "T,2,30000,0,", kArm, "T,2,30000,0,",
                        "T,2,30000,0,"});
  try {
    run_records(fixture, {"T,2,30000,0,"});
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), "Overflow");
  }
  std::string text = fixture.work_text();
  EXPECT_EQ(text.substr(text.size() - 22), "(30000,0)\r\n(30000,0)\r\n");
}

TEST(ArrowState, OverflowInTWritesNothing) {
  StateFixture fixture;
  fixture.state.options.scale = 2.0f;
  EXPECT_THROW(run_records(fixture, {"T,2,0,16384,"}), Failure);
  EXPECT_EQ(fixture.work_text(), "");
  EXPECT_EQ(fixture.state.arrow_state, ConverterState::kArrowArmed);
}

}  // namespace
}  // namespace vxt::test
