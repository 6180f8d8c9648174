#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/byte_words.h"
#include "base/numeric.h"

namespace vxt {

namespace detail {

/// The value of `n` (1 to 8) ASCII digits held in the low bytes of `word`, the first digit in
/// the lowest byte (the order of load_word).
inline uint32_t digits_value(uint64_t word, int n) {
  // Digit values in the top n bytes, zeros (leading zero digits) below. Digits do not borrow,
  // so the bytes above them cannot disturb the subtraction before they are shifted out.
  uint64_t v = (word - 0x3030303030303030ULL) << (8 * (8 - n));
  v = v * 10 + (v >> 8);  // pairs of digits
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
  return static_cast<uint32_t>(v);
}

/// Number of ASCII digits at the start of the eight bytes of `word`, the first in the lowest.
inline int leading_digits(uint64_t word) {
  // Byte by byte: digits become 0..9; seven bits plus 0x76 pass 0x7F exactly from 10 on, and
  // never carry into the next byte.
  uint64_t x = word ^ 0x3030303030303030ULL;
  uint64_t non_digits =
      (((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
  return non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
}

/// plain_field by the one reader of plain integers.
inline size_t plain_field_by_reader(std::string_view line, size_t pos, int16_t& value) {
  const char* end = line.data() + line.size();
  PlainInteger number;
  const char* after = read_plain_integer(line.data() + pos, end, number);
  if (after == nullptr || after == end || *after != ',' || !plain_to_int16(number, value))
    return std::string_view::npos;
  return static_cast<size_t>(after - line.data());
}

}  // namespace detail

/// Reads the field that starts at `pos` of `line` when it is a plain integer (read_plain_integer)
/// ended by a ",": sets `value` and returns the position of that ",". Returns npos for any
/// other field and for one beyond 16 bits, which the number rules then read in full (and end
/// with their "Overflow"). The value is the one those rules give.
// Gain: 20 % fewer instructions converting a mixed drawing than reading every field by the
// number rules, of which 10 % are the eight bytes at a time below; the rest of the fields go
// to plain_field_by_reader (callgrind).
inline size_t plain_field(std::string_view line, size_t pos, int16_t& value) {
  // The common field: "-" or not, one to five digits and the "," all within eight bytes.
  if (line.size() - pos >= 8) {
    uint64_t word = load_word(line.data() + pos);
    bool negative = (word & 0xFF) == '-';
    if (negative) word >>= 8;  // zeros come in at the top: neither digits nor ","
    int n = detail::leading_digits(word);
    if (n >= 1 && n <= 5 && static_cast<char>(word >> (8 * n)) == ',') {
      int magnitude = static_cast<int>(detail::digits_value(word, n));
      if (magnitude <= 32767 + int{negative}) {
        value = static_cast<int16_t>(negative ? -magnitude : magnitude);
        return pos + size_t{negative} + static_cast<size_t>(n);
      }
    }
  }
  return detail::plain_field_by_reader(line, pos, value);
}

/// The value of a count text that is a plain integer as a whole within 16 bits; nothing for
/// any other text.
inline std::optional<int16_t> plain_count(std::string_view text) {
  const char* end = text.data() + text.size();
  PlainInteger number;
  const char* after = read_plain_integer(text.data(), end, number);
  int16_t value;
  if (after == nullptr || after != end || !plain_to_int16(number, value)) return std::nullopt;
  return value;
}

}  // namespace vxt
