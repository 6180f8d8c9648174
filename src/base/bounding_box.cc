/*
 * Grows a box by one point; the first can set both opposite bounds, so no test is an else.
 */
#include "base/bounding_box.h"

namespace vxt {

void note_point(BoundingBox& box, int16_t x, int16_t y) {
  if (x < box.xmin) box.xmin = x;
  if (x > box.xmax) box.xmax = x;
  if (y < box.ymin) box.ymin = y;
  if (y > box.ymax) box.ymax = y;
}

}  // namespace vxt
