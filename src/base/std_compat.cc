/*
 * Writes doubles as their shortest round-trip text and reads them back, using snprintf and strtod
 * to match std::to_chars and std::from_chars. For writing, shortest_digits finds the digits,
 * scientific and fixed lay them out, and the shorter layout wins. For reading, number_end marks
 * how much text from_chars would take, and strtod converts just that span.
 */
#include "base/std_compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vxt {
namespace {

// The significant digits of `value` (no sign, no trailing zeros) and the decimal exponent of
// the first, with the fewest digits that read back as `value`.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits shortest_digits(double value) {
  char text[40];
  // Seventeen significant digits (precision 16) identify any finite double, so the search can end
  // there unchecked. 327.68 already stops at precision 4 with "3.2768e+02": digits 32768, exponent
  // 2.
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (precision == 16 || std::strtod(text, nullptr) == value) break;
  }
  Digits d;
  const char* p = text + (text[0] == '-');
  // The scan relies on the "e" that %e writes for finite values; "inf" and "nan" have none, so
  // they must not get here.
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string scientific(const Digits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  int exponent = d.exponent < 0 ? -d.exponent : d.exponent;
  text += d.exponent < 0 ? "e-" : "e+";
  if (exponent < 10) text += '0';
  return text + std::to_string(exponent);
}

std::string fixed(const Digits& d, double magnitude) {
  int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0)
    return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (n <= d.exponent + 1) {
    // A whole number: its exact digits, as printf's %.0f gives them.
    char text[400];
    // Zeros after the shortest digits would not do: 2^70 has the shortest digits
    // 11805916207174113, but its fixed text is 1180591620717411303424.
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
  return d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
         d.digits.substr(static_cast<size_t>(d.exponent) + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_digits(const char* p, const char* last) {
  while (p != last && is_digit(*p)) ++p;
  return p;
}

bool starts_with_word(const char* p, const char* last, std::string_view word) {
  if (static_cast<size_t>(last - p) < word.size()) return false;
  for (char c : word)
    if ((*p++ | 0x20) != c) return false;
  return true;
}

// The end of the longest number that std::from_chars takes at `p`, or `p` for none.
const char* number_end(const char* p, const char* last) {
  const char* start = p;
  if (p != last && *p == '-') ++p;
  // The longer word goes first, since "inf" also matches the start of "infinity" and would leave
  // five characters unread.
  if (starts_with_word(p, last, "infinity")) return p + 8;
  if (starts_with_word(p, last, "inf")) return p + 3;
  if (starts_with_word(p, last, "nan")) {
    p += 3;
    const char* q = p;
    if (q != last && *q == '(') {
      ++q;
      while (q != last && (is_digit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z')))
        ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digits = p;
  p = skip_digits(p, last);
  bool whole = p != digits;
  bool fraction = false;
  if (p != last && *p == '.') {
    const char* after = skip_digits(p + 1, last);
    fraction = after != p + 1;
    if (whole || fraction) p = after;
  }
  // Returning start rather than p gives back a "-" already passed, so "-.e3" counts as no number.
  if (!whole && !fraction) return start;
  // An exponent letter counts only with digits behind it: "1e+" ends after the "1".
  if (p != last && (*p | 0x20) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exponent = skip_digits(q, last);
    if (exponent != q) p = exponent;
  }
  return p;
}

}  // namespace

std::from_chars_result double_from_chars_by_strtod(const char* first, const char* last,
                                                   double& value) {
  const char* end = number_end(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The copy ends in a NUL and holds only the accepted span; from the raw text strtod would read
  // "0x1p3" as hexadecimal 8 instead of stopping after "0".
  std::string text(first, end);
  // strtod does not clear errno on success, so an older ERANGE would pass for its own.
  errno = 0;
  double read = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

std::string shortest_double_text_by_printf(double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  double magnitude = value < 0 ? -value : value;
  Digits d = shortest_digits(magnitude);
  std::string sci = scientific(d);
  std::string fix = fixed(d, magnitude);
  // 10000 ties with 1e+04 at five characters and stays fixed; 100000 is longer than 1e+05 and does
  // not.
  return sign + (fix.size() <= sci.size() ? fix : sci);
}

}  // namespace vxt
