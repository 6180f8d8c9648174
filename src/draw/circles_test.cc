/*
 * Runs C and P records through the converter and compares the written lines, the line tally and,
 * where given, the bounding box. The table covers fill, scaling, 16-bit wrapping, conversion in
 * place and a moved origin; a separate test covers a conversion that fails.
 */
#include "draw/circles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/record_cases.h"
#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

// Each row gives a name, the input records, the expected lines, the tally, then optionally the box
// (lowest x, highest x, lowest y, highest y) and the scale. In C_filled, centre (100,200) is
// written with y negated, radius 50 becomes diameter 100, and the box runs 50 to 150 and -250 to
// -150.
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

INSTANTIATE_TEST_SUITE_P(Circles, RecordCases, testing::ValuesIn(kCircleCases), case_name);

// Scale 2 turns the radius 16384 into 32768, one more than 16 bits can hold, so the failure comes
// after "% circle" is written and before the \put line.
TEST(Circles, OverflowKeepsTheCommentLine) {
  expect_failure_after_comment("C,4,0,0,16384,0,", "% circle", 2.0f);
}

}  // namespace
}  // namespace vxt::test
