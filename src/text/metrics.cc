/*
 * Turns a width-times-size product into a whole pen advance, in double precision until the final
 * floor.
 */
#include "text/metrics.h"

#include <cmath>

#include "text/char_widths.h"
#include "text/text_tables.h"

namespace vxt {

int16_t detail::advance_by_rule(int16_t width_times_size) {
  double length = static_cast<double>(width_times_size) *
                  static_cast<double>(single_from_bits(kPointLengthBits)) / 10.0;
  // Floor differs from the tables' truncating cast below zero: -10 gives -0.3515, hence -1, not 0.
  return real_to_int16(std::floor(length));
}

}  // namespace vxt
