#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_words.h"
#include "base/numeric.h"

namespace vxt {

/// A field read as a plain integer: the position of the "," that ends it and its value; the
/// position is npos where the field is not a plain one.
struct PlainRead {
  size_t comma;
  int16_t value;
};

inline constexpr PlainRead kNotPlain{std::string_view::npos, 0};

namespace detail {

/// `word` with each ASCII digit turned into its value 0..9 (other bytes into other values).
constexpr uint64_t digit_values(uint64_t word) { return word ^ 0x3030303030303030ULL; }

/// The value of the `n` (1 to 8) digits whose values (digit_values) are the low bytes of
/// `values`, the first digit in the lowest byte (the order of load_word).
inline uint32_t digits_value(uint64_t values, unsigned n) {
  // The digits in the top n bytes, zeros (leading zero digits) below; 64 - 8n taken modulo 64
  // as the shift takes it, so that the 8n of the caller serves.
  uint64_t v = values << ((0U - 8 * n) & 63);
  v = v * 10 + (v >> 8);  // pairs of digits
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<uint32_t>(v);
}

/// Number of digits at the start of the eight bytes whose digit_values are `values`.
inline unsigned leading_digits(uint64_t values) {
  // Byte by byte: digits are 0..9, and plus 0x76 they stay below 0x80, which any other byte
  // reaches or has. The lowest mark is always true: the digits below it carry nothing into
  // it (a mark above it may be false, from a carry; it is never looked at).
  uint64_t non_digits = ((values + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
  return static_cast<unsigned>(std::countr_zero(non_digits)) / 8;  // 8 for no mark
}

/// The field at `pos`, from the digit_values of the eight bytes read there, when they start
/// with one to five digits and a "," after them; `negative` when a "-" came before them.
inline PlainRead unsigned_field(uint64_t values, size_t pos, bool negative) {
  unsigned n = leading_digits(values);
  if (n - 1 >= 5 || static_cast<char>(values >> (8 * n)) != (',' ^ '0')) return kNotPlain;
  int magnitude = static_cast<int>(digits_value(values, n));
  if (!negative)
    return magnitude <= 32767 ? PlainRead{pos + n, static_cast<int16_t>(magnitude)} : kNotPlain;
  return magnitude <= 32768 ? PlainRead{pos + 1 + n, static_cast<int16_t>(-magnitude)} : kNotPlain;
}

/// The field at `pos` of `p`, from the eight bytes there, when it is "-" or not, one to five
/// digits within 16 bits, and a "," after them.
inline PlainRead eight_byte_field(const char* p, size_t pos) {
  uint64_t word = load_word(p + pos);
  // The zero byte that comes in at the top is neither a digit nor a "," by its digit value.
  if ((word & 0xFF) == '-') [[unlikely]]
    return unsigned_field(digit_values(word >> 8), pos, true);
  return unsigned_field(digit_values(word), pos, false);
}

/// plain_field by the one reader of plain integers. Out of line: few fields come here, and
/// inlined it would crowd the registers of the loop over the fields.
[[gnu::noinline]] inline PlainRead plain_field_by_reader(std::string_view line, size_t pos) {
  const char* end = line.data() + line.size();
  PlainInteger number;
  const char* after = read_plain_integer(line.data() + pos, end, number);
  int16_t value;
  if (after == nullptr || after == end || *after != ',' || !plain_to_int16(number, value))
    return kNotPlain;
  return {static_cast<size_t>(after - line.data()), value};
}

}  // namespace detail

/// Reads the field that starts at `pos` of `line` when it is a plain integer (read_plain_integer)
/// ended by a "," within the line: its value and the position of that ",". Not plain (npos)
/// for any other field and for one beyond 16 bits, which the number rules then read in full
/// (and end with their "Overflow"). The value is the one those rules give. `slack` bytes
/// after the line may be read; what they hold makes no difference.
// Gain: 20 % fewer instructions converting a mixed drawing than reading every field by the
// number rules, of which 10 % are the eight bytes at a time below; the rest of the fields go
// to plain_field_by_reader (callgrind). With the line reader's slack the last fields of a line
// and the count are read eight bytes at a time too, the bytes turned into digit values once
// and the sign taken apart: 9 % fewer instructions again on a mixed drawing, 11 % on 200,000 L
// records, and 4 and 5 % less time (pairs side by side).
inline PlainRead plain_field(std::string_view line, size_t pos, size_t slack = 0) {
  if (pos + 8 <= line.size() + slack) {
    PlainRead read = detail::eight_byte_field(line.data(), pos);
    // Read from the slack, a "," past the line is not the field's.
    if (read.comma < line.size()) return read;
  }
  return detail::plain_field_by_reader(line, pos);
}

}  // namespace vxt
