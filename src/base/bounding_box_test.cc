#include "base/bounding_box.h"

#include <gtest/gtest.h>

namespace vxt {
namespace {

TEST(NotePoint, WidensFromTheFixedStartValues) {
  BoundingBox box;
  note_point(box, 100, -50);
  EXPECT_EQ(box.xmin, 100);
  EXPECT_EQ(box.xmax, 100);
  EXPECT_EQ(box.ymin, -50);
  EXPECT_EQ(box.ymax, -50);

  BoundingBox other;
  note_point(other, 25000, 10);
  EXPECT_EQ(other.xmin, 21000);
  EXPECT_EQ(other.xmax, 25000);
  EXPECT_EQ(other.ymin, 0);
  EXPECT_EQ(other.ymax, 10);
}

}  // namespace
}  // namespace vxt
