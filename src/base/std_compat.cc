#include "base/std_compat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (precision == 16 || std::strtod(text, nullptr) == value) break;
  }
  Digits d;
  const char* p = text + (text[0] == '-');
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
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (n <= d.exponent + 1) {
    // A whole number: its exact digits, as printf's %.0f gives them.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
  return d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
         d.digits.substr(static_cast<size_t>(d.exponent) + 1);
}

}  // namespace

std::string shortest_double_text_by_printf(double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  double magnitude = value < 0 ? -value : value;
  Digits d = shortest_digits(magnitude);
  std::string sci = scientific(d);
  std::string fix = fixed(d, magnitude);
  return sign + (fix.size() <= sci.size() ? fix : sci);
}

}  // namespace vxt
