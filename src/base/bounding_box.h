#pragma once

#include <cstdint>

namespace vxt {

/// Extent of everything written so far, in output units; each bound starts at a fixed value.
struct BoundingBox {
  int16_t xmin = 21000;
  int16_t xmax = 0;
  int16_t ymin = 0;
  int16_t ymax = -21000;
};

/// Widens `box` with a point as written (four independent tests).
inline void note_point(BoundingBox& box, int16_t x, int16_t y) {
  if (x < box.xmin) box.xmin = x;
  if (x > box.xmax) box.xmax = x;
  if (y < box.ymin) box.ymin = y;
  if (y > box.ymax) box.ymax = y;
}

}  // namespace vxt
