/*
 * Pins the defaults a fresh state carries before anything sets them.
 */
#include "base/converter_state.h"

#include <gtest/gtest.h>

namespace vxt {
namespace {

TEST(ConverterState, StartsWithNoOriginSolidLinesBlackFillAndArmedHeads) {
  ConverterState s;
  EXPECT_EQ(s.origin_x, 0);
  EXPECT_EQ(s.origin_y, 0);
  EXPECT_EQ(s.pen_x, 0);
  EXPECT_EQ(s.pen_y, 0);
  EXPECT_EQ(s.line_style, 0);
  EXPECT_EQ(s.fill_type, 1);
  EXPECT_EQ(s.shade_level, 1);
  // 0 is kArrowArmed; the off state is 4, so zero does not mean detection is off.
  EXPECT_EQ(s.arrow_state, 0);
}

}  // namespace
}  // namespace vxt
