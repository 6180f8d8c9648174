#pragma once

#include <gtest/gtest.h>

#include "base/bounding_box.h"

namespace vxt::test {

/// Expects the four bounds of `box`.
inline void expect_box(const BoundingBox& box, int xmin, int xmax, int ymin, int ymax) {
  EXPECT_EQ(box.xmin, xmin);
  EXPECT_EQ(box.xmax, xmax);
  EXPECT_EQ(box.ymin, ymin);
  EXPECT_EQ(box.ymax, ymax);
}

}  // namespace vxt::test
