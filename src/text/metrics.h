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
int16_t current_point_size(const ConverterState& state);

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
// every byte (callgrind).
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
}  // namespace detail

/// Pen advance in output units of character `code` (32..126; any other as the blank) in
/// `style` at the current size.
inline int16_t char_advance(const ConverterState& state, int16_t style, int code) {
  if (code < kFirstPrintable || code >= kFirstPrintable + kPrintableCodes) code = ' ';
  return detail::kAdvances[style_row(style)][state.size_index][code - kFirstPrintable];
}
/// Pen advance in output units of one byte of a K string at the current size.
int16_t kanji_advance(const ConverterState& state);
/// Height in output units of a line of text: k a style, or kKanjiHeight for K strings.
double char_height(const ConverterState& state, int k);
/// The height index of the current string: kKanjiHeight for K strings, else the font style.
int string_height_index(const ConverterState& state, StringKind kind);

}  // namespace vxt
