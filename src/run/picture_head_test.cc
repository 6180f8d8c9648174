#include "run/picture_head.h"

#include <gtest/gtest.h>

namespace vxt {
namespace {

// The head is 104 bytes and its six numbers: the width and the height in mm, then the width,
// the height, xmin and ymin in units.
TEST(PictureHead, TheLikelyLengthTakesTheGridOfTheBoundsSoFar) {
  struct Case {
    const char* what;
    BoundingBox so_far;
    size_t size;
  } cases[] = {
      // " 190.69 ", " 192.65 ", 19069, 19265, 592, -19276
      {"off the grid", {592, 19661, -19276, -11}, 104 + 8 + 8 + 5 + 5 + 3 + 6},
      // 200 mm wide so far, likely " 200.01 " in the end
      {"off the grid, a width ending in 0", {101, 20101, -19276, -11}, 104 + 8 + 8 + 5 + 5 + 3 + 6},
      // " 200 ", " 200 ", 20000, 20000, 0, -20000
      {"on a grid of 1 mm", {0, 20000, -20000, 0}, 104 + 5 + 5 + 5 + 5 + 1 + 6},
      // likely " 200.1 " both ways
      {"on a grid of 0.1 mm", {10, 20010, -20000, 0}, 104 + 7 + 7 + 5 + 5 + 2 + 6},
      // a width past 327.67 mm wraps to -255.30, likely "-255.31 "; " 3.01 "
      {"a wrapped width ending in 0", {-20001, 20005, -301, 0}, 104 + 8 + 6 + 6 + 3 + 6 + 4},
      // " 0 " both ways
      {"a point", {100, 100, -400, -400}, 104 + 3 + 3 + 1 + 1 + 3 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(likely_head_size(c.so_far), c.size);
  }
  // Where the box is the picture's, the gap is the head's own length.
  BoundingBox box{101, 20101, -19276, -11};
  EXPECT_EQ(head_text(box).size(), 104u + 5 + 8 + 5 + 5 + 3 + 6);
}

}  // namespace
}  // namespace vxt
