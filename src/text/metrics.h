#pragma once

#include <cstdint>

#include "base/converter_state.h"

namespace vxt {

/// Table row of a font style; a style outside 0..3 is looked up as roman.
int style_row(int16_t style);
/// Point size of the current size index.
int16_t current_point_size(const ConverterState& state);
/// Pen advance in output units of character `code` (32..126) in `style` at the current size.
int16_t char_advance(const ConverterState& state, int16_t style, int code);
/// Pen advance in output units of one byte of a K string at the current size.
int16_t kanji_advance(const ConverterState& state);
/// Height in output units of a line of text: k a style, or kKanjiHeight for K strings.
double char_height(const ConverterState& state, int k);
/// The height index of the current string: kKanjiHeight for K strings, else the font style.
int string_height_index(const ConverterState& state, bool kanji);

}  // namespace vxt
