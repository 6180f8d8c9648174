#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

/// The number at the start of `text`, by the format's number rules.
double text_to_number(std::string_view text);

/// Nearest 16-bit integer, halves to even; "Overflow" outside -32768..32767.
int16_t real_to_int16(double value);

/// floor(v * scale + 0.5) stored through real_to_int16; `scale` is the 32-bit single.
int16_t scale_round(int16_t v, float scale);

/// Decimal text of n, "-" in front when negative.
std::string int_text(int16_t n);

/// Longest decimal text of an int, sign included.
constexpr size_t kIntTextMax = 11;

/// Writes the decimal text of n at `out` (room for kIntTextMax bytes) and returns its length.
inline size_t write_int(char* out, int n) {
  unsigned magnitude = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  size_t len = 1;
  for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++len;
  if (n < 0) *out++ = '-';
  char* end = out + len;
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return len + (n < 0 ? 1 : 0);
}

/// Appends the decimal text of n to `out`.
void append_int(std::string& out, int n);

/// Sign position, d / 100 without leading or trailing zeros, and a blank.
std::string size_text(int16_t d);

/// The single whose bit pattern is `bits` (the format's constants are given by their bits).
float single_from_bits(uint32_t bits);

/// Rounds a double to the nearest single; "Overflow" beyond the single range.
float to_single(double value);

}  // namespace vxt
