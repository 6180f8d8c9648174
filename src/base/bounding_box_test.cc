/*
 * Checks the extent a box has after a single point, inside and outside its start values.
 */
#include "base/bounding_box.h"

#include <gtest/gtest.h>

#include "test_support/expect_box.h"

namespace vxt {
namespace {

TEST(NotePoint, WidensFromTheFixedStartValues) {
  BoundingBox box;
  note_point(box, 100, -50);
  test::expect_box(box, 100, 100, -50, -50);

  // 25000 is not below the start xmin 21000, nor 10 below the start ymin 0, so both bounds stay.
  BoundingBox other;
  note_point(other, 25000, 10);
  test::expect_box(other, 21000, 25000, 0, 10);
}

}  // namespace
}  // namespace vxt
