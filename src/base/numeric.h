#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// Longest decimal text of an int, sign included.
constexpr size_t kIntTextMax = 11;

namespace detail {
/// "00", "01", ... "99": two digits at a time.
inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
/// Digits of the smallest number of each bit width (width 0 is the number 0), and 10^k.
inline constexpr unsigned char kDigitsAtWidth[18] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3,
                                                     3, 4, 4, 4, 4, 5, 5, 5};
inline constexpr unsigned kPowersOf10[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
}  // namespace detail

/// Writes the decimal text of n at `out` and returns its length. `out` must have room for
/// kIntTextMax bytes; bytes after the text may be overwritten.
inline size_t write_int(char* out, int n) {
  unsigned magnitude = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  size_t sign = n < 0 ? 1 : 0;
  out[0] = '-';
  char* p = out + sign;
  if constexpr (std::endian::native == std::endian::little) {
    if (magnitude < 100000) {
      // Every 16-bit value. The digit count from the bit width and one comparison; the five
      // digits (with leading zeros) from a 32.32 fixed-point fraction of 10^5, one leading
      // digit and then two at a time, into one word that is shifted so that the leading zeros
      // drop out and stored at once.
      int width = std::bit_width(magnitude);
      size_t len = detail::kDigitsAtWidth[width] +
                   (magnitude >= detail::kPowersOf10[detail::kDigitsAtWidth[width]]);
      auto pair = [](uint64_t two_digits) {
        uint16_t text;
        std::memcpy(&text, detail::kDigitPairs + 2 * two_digits, 2);
        return static_cast<uint64_t>(text);
      };
      uint64_t fraction = magnitude * uint64_t{429497};  // 2^32 / 10^4, rounded up
      uint64_t word = '0' + (fraction >> 32);
      fraction = (fraction & 0xFFFFFFFF) * 100;
      word |= pair(fraction >> 32) << 8;
      fraction = (fraction & 0xFFFFFFFF) * 100;
      word |= pair(fraction >> 32) << 24;
      word >>= 8 * (5 - len);
      std::memcpy(p, &word, 8);
      return sign + len;
    }
  }
  size_t len = 1;
  for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++len;
  char* end = p + len;
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return sign + len;
}

/// Appends the decimal text of n to `out`.
void append_int(std::string& out, int n);

/// Sign position, d / 100 without leading or trailing zeros, and a blank.
std::string size_text(int16_t d);

/// The single whose bit pattern is `bits` (the format's constants are given by their bits).
float single_from_bits(uint32_t bits);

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
