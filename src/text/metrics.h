#pragma once

#include <array>
#include <cstdint>

#include "base/converter_state.h"
#include "base/std_compat.h"
#include "text/char_widths.h"
#include "text/string_kind.h"
#include "text/text_tables.h"

namespace vxt {

/// Table row of a font style; a style outside 0..3 is looked up as roman.
inline int style_row(int16_t style) { return style >= 0 && style < kStyleRows ? style : 0; }
/// Point size of the current size index.
inline int16_t current_point_size(const ConverterState& state) {
  return point_sizes[state.size_index];
}

namespace detail {
/// 0.3515 mm per point, as the single 0.351500004529953.
inline constexpr uint32_t kPointLengthBits = 0x3EB3F7CF;

/// floor(width_times_size * 0.3515 / 10) by the number rules: the pen advance of a character
/// whose width in thousandths of the point size, times the size, is `width_times_size`.
int16_t advance_by_rule(int16_t width_times_size);

/// The pen advance of every printable character by style row, size index and code - 32,
/// worked out when the program is built as advance_by_rule works it out at run time (the
/// products of widths and sizes are positive and fit in 16 bits).
// Gain: 20 % fewer instructions converting a string-heavy drawing than advance_by_rule on
// every byte (callgrind). kKanjiAdvances below, with the point size and the heights inline:
// 1.4 % fewer again on that drawing than advance_by_rule and calls out of line for every
// string, 0.5 % on a mixed one.
using AdvanceTable =
    std::array<std::array<std::array<int16_t, kPrintableCodes>, kSizes>, kStyleRows>;
inline constexpr AdvanceTable kAdvances = [] {
  AdvanceTable table{};
  double point_length = static_cast<double>(bit_cast<float>(kPointLengthBits));
  for (int style = 0; style < kStyleRows; ++style)
    for (int size = 0; size < kSizes; ++size)
      for (int code = 0; code < kPrintableCodes; ++code) {
        double length = (char_widths[style][code] * point_sizes[size]) * point_length / 10.0;
        auto whole = static_cast<long long>(length);  // floor: the length is not negative
        table[style][size][code] = static_cast<int16_t>(whole);
      }
  return table;
}();

/// The pen advance of one byte of a K string by size index, worked out as kAdvances is.
inline constexpr std::array<int16_t, kSizes> kKanjiAdvances = [] {
  std::array<int16_t, kSizes> table{};
  double point_length = static_cast<double>(bit_cast<float>(kPointLengthBits));
  for (int size = 0; size < kSizes; ++size)
    table[size] = static_cast<int16_t>(
        static_cast<long long>((kanji_char_width * point_sizes[size]) * point_length / 10.0));
  return table;
}();

/// 35.15 output units per point, as the single 35.150001525878906.
inline constexpr uint32_t kPointUnitsBits = 0x420C999A;
}  // namespace detail

/// Pen advance in output units of character `code` (32..126; any other as the blank) in
/// `style` at the current size.
inline int16_t char_advance(const ConverterState& state, int16_t style, int code) {
  if (code < kFirstPrintable || code >= kFirstPrintable + kPrintableCodes) code = ' ';
  return detail::kAdvances[style_row(style)][state.size_index][code - kFirstPrintable];
}
/// Pen advance in output units of one byte of a K string at the current size.
inline int16_t kanji_advance(const ConverterState& state) {
  return detail::kKanjiAdvances[state.size_index];
}
/// Height in output units of a line of text: k a style, or kKanjiHeight for K strings.
inline double char_height(const ConverterState& state, int k) {
  int index = k == kKanjiHeight ? kKanjiHeight : style_row(static_cast<int16_t>(k));
  return static_cast<double>(single_from_bits(height_factor_bits[index])) *
         current_point_size(state) * static_cast<double>(single_from_bits(detail::kPointUnitsBits));
}
/// The height index of the current string: kKanjiHeight for K strings, else the font style.
inline int string_height_index(const ConverterState& state, StringKind kind) {
  return kind == StringKind::k ? kKanjiHeight : style_row(state.font_style);
}

}  // namespace vxt
