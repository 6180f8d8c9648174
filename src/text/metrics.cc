#include "text/metrics.h"

#include <cmath>

#include "text/char_widths.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// 35.15 output units per point, as the single 35.150001525878906.
constexpr uint32_t kPointUnitsBits = 0x420C999A;

}  // namespace

int16_t detail::advance_by_rule(int16_t width_times_size) {
  double length = static_cast<double>(width_times_size) *
                  static_cast<double>(single_from_bits(kPointLengthBits)) / 10.0;
  return real_to_int16(std::floor(length));
}

int16_t current_point_size(const ConverterState& state) { return point_sizes[state.size_index]; }

int16_t kanji_advance(const ConverterState& state) {
  return detail::advance_by_rule(mul16(current_point_size(state), kanji_char_width));
}

double char_height(const ConverterState& state, int k) {
  int index = k == kKanjiHeight ? kKanjiHeight : style_row(static_cast<int16_t>(k));
  return static_cast<double>(single_from_bits(height_factor_bits[index])) *
         current_point_size(state) * static_cast<double>(single_from_bits(kPointUnitsBits));
}

int string_height_index(const ConverterState& state, StringKind kind) {
  return kind == StringKind::k ? kKanjiHeight : style_row(state.font_style);
}

}  // namespace vxt
