#include "text/metrics.h"

#include <cmath>

#include "text/char_widths.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// 0.3515 mm per point, as the single 0.351500004529953.
constexpr uint32_t kPointLengthBits = 0x3EB3F7CF;
// 35.15 output units per point, as the single 35.150001525878906.
constexpr uint32_t kPointUnitsBits = 0x420C999A;

// floor(width_times_size * 0.3515 / 10); the product of two table values fits in 16 bits.
int16_t advance_from(int16_t width_times_size) {
  double length = static_cast<double>(width_times_size) *
                  static_cast<double>(single_from_bits(kPointLengthBits)) / 10.0;
  return real_to_int16(std::floor(length));
}

}  // namespace

int style_row(int16_t style) { return style >= 0 && style < kStyleRows ? style : 0; }

int16_t current_point_size(const ConverterState& state) { return point_sizes[state.size_index]; }

int16_t char_advance(const ConverterState& state, int16_t style, int code) {
  if (code < kFirstPrintable || code >= kFirstPrintable + kPrintableCodes) code = ' ';
  int16_t width = char_widths[style_row(style)][code - kFirstPrintable];
  return advance_from(mul16(width, current_point_size(state)));
}

int16_t kanji_advance(const ConverterState& state) {
  return advance_from(mul16(current_point_size(state), kanji_char_width));
}

double char_height(const ConverterState& state, int k) {
  int index = k == kKanjiHeight ? kKanjiHeight : style_row(static_cast<int16_t>(k));
  return static_cast<double>(single_from_bits(height_factor_bits[index])) *
         current_point_size(state) * static_cast<double>(single_from_bits(kPointUnitsBits));
}

int string_height_index(const ConverterState& state, bool kanji) {
  return kanji ? kKanjiHeight : style_row(state.font_style);
}

}  // namespace vxt
