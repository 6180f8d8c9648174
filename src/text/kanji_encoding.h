#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// The replacement character, for a byte sequence that is not valid in the named encoding.
inline constexpr char32_t kReplacement = 0xFFFD;

/// What one step of decoding found at the start of a text.
struct DecodedChar {
  /// The character; kReplacement when the bytes are not valid.
  char32_t code = 0;
  /// How many bytes of the text it takes, 1 to 4.
  uint8_t length = 1;
  bool valid = true;
};

/// Decodes the character at the start of `text` (not empty) in `encoding` (not `none`).
/// A byte below 128 is always that ASCII character on its own. An invalid sequence takes
/// the bytes that begin a character but do not complete one, or a lone byte.
DecodedChar decode_char(std::string_view text, KanjiEncoding encoding);

/// The Shift_JIS code (lead byte high) that code page 932 gives `code`, a single byte for the
/// half-width katakana; 0 when it has none.
uint16_t sjis_code(char32_t code);

/// The UTF-8 bytes of `code` (a Unicode scalar value) into `out`; returns their number.
int utf8_bytes(char32_t code, std::array<char, 4>& out);

/// The encoding's name as a message gives it.
std::string_view encoding_name(KanjiEncoding encoding);

}  // namespace vxt
