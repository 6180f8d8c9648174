#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/byte_words.h"
#include "base/failure.h"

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

}  // namespace detail

/// Reads the field that starts at `pos` of `line` when it is a plain integer of up to five
/// digits, "-" in front or not, ended by a ",": sets `value` and returns the position of that
/// ",". Returns npos for any other field, which the number rules then read in full. The value
/// is the one those rules give; one beyond 16 bits is their "Overflow".
// Gain: 21 % fewer instructions converting a mixed drawing than the number rules (callgrind).
inline size_t plain_field(std::string_view line, size_t pos, int16_t& value) {
  const char* p = line.data() + pos;
  const char* end = line.data() + line.size();
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  int magnitude = 0;
  const char* comma;
  size_t left = static_cast<size_t>(end - p);
  // Eight bytes from p; near the end of the line the last eight bytes of the line, shifted
  // down so that p's byte comes first and zeros (never digits, never ",") follow the end.
  if (left >= 8 || (left > 0 && line.size() >= 8)) {
    uint64_t word = left >= 8 ? load_word(p) : load_word(end - 8) >> (8 * (8 - left));
    int n = detail::leading_digits(word);
    if (n == 0 || n > 5 || static_cast<char>(word >> (8 * n)) != ',') return std::string_view::npos;
    magnitude = static_cast<int>(detail::digits_value(word, n));
    comma = p + n;
  } else {
    const char* first = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10 && p - first < 5)
      magnitude = magnitude * 10 + (*p++ - '0');
    if (p == first || p == end || *p != ',') return std::string_view::npos;
    comma = p;
  }
  int signed_value = negative ? -magnitude : magnitude;
  if (signed_value < -32768 || signed_value > 32767) fail("Overflow");
  value = static_cast<int16_t>(signed_value);
  return static_cast<size_t>(comma - line.data());
}

/// The value of a count text that is a plain integer of up to five digits, "-" in front or not
/// ("Overflow" beyond 16 bits); nothing for any other text.
inline std::optional<int16_t> plain_count(std::string_view text) {
  size_t digits = text.size() - (!text.empty() && text[0] == '-' ? 1 : 0);
  if (digits == 0 || digits > 5) return std::nullopt;
  int magnitude = 0;
  for (char c : text.substr(text.size() - digits)) {
    if (static_cast<unsigned char>(c - '0') >= 10) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  int value = digits < text.size() ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) fail("Overflow");
  return static_cast<int16_t>(value);
}

}  // namespace vxt
