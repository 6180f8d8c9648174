#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/std_compat.h"

namespace vxt {

/// 16-bit two's-complement wrap of an int result (well defined since C++20).
constexpr int16_t wrap16(int value) { return static_cast<int16_t>(value); }
/// a + b in 16 bits with wrap-around.
constexpr int16_t add16(int16_t a, int16_t b) { return wrap16(a + b); }
/// a - b in 16 bits with wrap-around.
constexpr int16_t sub16(int16_t a, int16_t b) { return wrap16(a - b); }
/// a * b in 16 bits with wrap-around.
constexpr int16_t mul16(int16_t a, int16_t b) { return wrap16(a * b); }
/// -a in 16 bits with wrap-around (-(-32768) is -32768).
constexpr int16_t neg16(int16_t a) { return wrap16(-a); }

/// A plain integer as read_plain_integer finds it: its sign and the value of its digits.
struct PlainInteger {
  bool negative = false;
  uint64_t magnitude = 0;
};

/// Most digits of a plain integer; a longer run is left to the full number rules.
constexpr int kPlainDigitsMax = 18;

/// The one reader of plain integers: a "+" or "-" or none, then 1 to kPlainDigitsMax digits,
/// from `p` up to `end`. Returns the position after the digits, or nullptr when no digit
/// follows the sign. The caller decides whether what follows ends the number.
inline const char* read_plain_integer(const char* p, const char* end, PlainInteger& number) {
  number.negative = false;
  if (p < end && (*p == '+' || *p == '-')) number.negative = *p++ == '-';
  const char* stop = end - p > kPlainDigitsMax ? p + kPlainDigitsMax : end;
  const char* first = p;
  uint64_t magnitude = 0;
  for (; p < stop; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit >= 10) break;
    magnitude = magnitude * 10 + digit;
  }
  if (p == first) return nullptr;
  number.magnitude = magnitude;
  return p;
}

/// Sets `value` to a plain integer that lies in -32768..32767; false for any other.
inline bool plain_to_int16(const PlainInteger& number, int16_t& value) {
  if (number.magnitude > 32767 + uint64_t{number.negative}) return false;
  auto magnitude = static_cast<int>(number.magnitude);
  value = static_cast<int16_t>(number.negative ? -magnitude : magnitude);
  return true;
}

/// The number at the start of `text`: a decimal with point and E or D exponent, or &H, &O, &.
double text_to_number(std::string_view text);

/// Nearest 16-bit integer, halves to even; "Overflow" outside -32768..32767.
int16_t real_to_int16(double value);

/// An integer stored into a 16-bit field: real_to_int16 of its exact value, without the real.
inline int16_t int_to_int16(int value) {
  if (value < -32768 || value > 32767) [[unlikely]]
    return real_to_int16(value);  // its "Overflow"
  return static_cast<int16_t>(value);
}

/// floor(v * scale + 0.5): the real that scale_round stores.
double scaled_real(int16_t v, float scale);

namespace detail {
int16_t scaled(int16_t v, float scale);
}  // namespace detail

/// floor(v * scale + 0.5) stored through real_to_int16; `scale` is the 32-bit single.
inline int16_t scale_round(int16_t v, float scale) {
  // At full scale floor(v + 0.5) is v itself.
  return scale == 1.0f ? v : detail::scaled(v, scale);
}

/// Decimal text of n, "-" in front when negative.
std::string int_text(int16_t n);

/// Appends the decimal text of n to `out`.
void append_int(std::string& out, int n);

/// Sign position, d / 100 without leading or trailing zeros, and a blank.
std::string size_text(int16_t d);

/// The single whose bit pattern is `bits` (constants given by their bit patterns).
inline float single_from_bits(uint32_t bits) { return bit_cast<float>(bits); }

/// Rounds a double to the nearest single; "Overflow" beyond the single range.
float to_single(double value);

/// The shortest text that reads back as `value` ("40000", "0.5", "1e+40"), for our own lines.
std::string real_text(double value);

/// The scale that a percentage gives: its number / 100 stored as a single; 1.0 when that is
/// not above 0.
float scale_from_percentage(std::string_view text);

/// The shortest decimal percentage that scale_from_percentage reads back as `scale`: "100",
/// "12.5", "0.5".
std::string scale_percentage_text(float scale);

}  // namespace vxt
