#include "base/numeric.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/failure.h"
#include "base/int_writer.h"
#include "base/std_compat.h"
#include "base/text_rules.h"

namespace vxt {
namespace {

bool is_skipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr const char* kOverflow = "Overflow";

double check_range(double value) {
  if (!std::isfinite(value)) throw Failure(kOverflow).because("a number beyond the range of reals");
  return value;
}

// "&H1F", "&O17" or "&17": an unsigned integer in base 16 or 8, upper-case marks only.
double based_number(std::string_view text, size_t pos) {
  int base = 8;
  if (pos < text.size() && text[pos] == 'H') {
    base = 16;
    ++pos;
  } else if (pos < text.size() && text[pos] == 'O') {
    ++pos;
  }
  double value = 0;
  for (; pos < text.size(); ++pos) {
    int digit = hex_value(text[pos]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return check_range(value);
}

// Collects up to 18 significant digits and the decimal exponent that places them, then lets
// strtod do the correctly rounded conversion.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view text, size_t pos) : text_(text), pos_(pos) {}

  double scan() {
    skip();
    if (peek() == '+' || peek() == '-') negative_ = take() == '-';
    scan_mantissa();
    scan_exponent();
    return value();
  }

 private:
  static constexpr int kSignificant = 18;
  // Beyond this the value is surely zero or surely beyond the double range.
  static constexpr long kExponentClamp = 100000;

  void skip() {
    while (pos_ < text_.size() && is_skipped(text_[pos_])) ++pos_;
  }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  char take() {
    char c = text_[pos_++];
    skip();
    return c;
  }

  void scan_mantissa() {
    bool point = false;
    for (;;) {
      char c = peek();
      if (is_digit(c)) {
        add_digit(c, point);
        take();
      } else if (c == '.' && !point) {
        point = true;
        take();
      } else {
        return;
      }
    }
  }

  void add_digit(char c, bool after_point) {
    if (digits_.empty() && c == '0') {
      if (after_point) --shift_;
      return;
    }
    if (digits_.size() < kSignificant) {
      digits_ += c;
      if (after_point) --shift_;
    } else if (!after_point) {
      ++shift_;
    }
  }

  void scan_exponent() {
    char c = peek();
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return;
    take();
    bool negative = false;
    if (peek() == '+' || peek() == '-') negative = take() == '-';
    long exponent = 0;
    while (is_digit(peek())) {
      if (exponent < kExponentClamp)
        exponent = exponent * 10 + (take() - '0');
      else
        take();
    }
    exponent_ = negative ? -exponent : exponent;
  }

  double value() const {
    if (digits_.empty()) return negative_ ? -0.0 : 0.0;
    std::string literal = digits_ + "e" + std::to_string(exponent_ + shift_);
    double magnitude = std::strtod(literal.c_str(), nullptr);
    return check_range(negative_ ? -magnitude : magnitude);
  }

  std::string_view text_;
  size_t pos_;
  bool negative_ = false;
  std::string digits_;
  long shift_ = 0;
  long exponent_ = 0;
};

// The common case, a plain integer such as "-1234" that nothing can continue: the digits
// are the exact value, and the conversion of a whole number below 10^18 rounds like strtod.
// Returns false for anything else, which then takes the full scanner.
bool plain_integer(std::string_view text, size_t pos, double& value) {
  const char* end = text.data() + text.size();
  PlainInteger number;
  const char* after = read_plain_integer(text.data() + pos, end, number);
  if (after == nullptr) return false;
  if (after < end) {
    char c = *after;
    if (is_digit(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd' || is_skipped(c))
      return false;
  }
  double magnitude_value = static_cast<double>(number.magnitude);
  value = number.negative ? -magnitude_value : magnitude_value;
  return true;
}

}  // namespace

double text_to_number(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
  if (pos < text.size() && text[pos] == '&') return based_number(text, pos + 1);
  double value;
  if (plain_integer(text, pos, value)) return value;
  return DecimalScanner(text, pos).scan();
}

int16_t real_to_int16(double value) {
  // Exactly the values that round into -32768..32767 (NaN fails both tests).
  if (!(value >= -32768.5 && value < 32767.5)) {
    throw Failure(kOverflow).because("the computed value " + real_text(value) +
                                     " lies outside -32768 to 32767");
  }
#if FLT_EVAL_METHOD == 0
  // Adding and removing 1.5 * 2^52 leaves no bits below the unit, so the sum itself is
  // rounded to an integer, to the nearest and halves to even (the default rounding, which
  // nothing changes).
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<int16_t>((value + kRounder) - kRounder);
#else
  return static_cast<int16_t>(std::nearbyint(value));
#endif
}

double scaled_real(int16_t v, float scale) {
  return std::floor(static_cast<double>(v) * static_cast<double>(scale) + 0.5);
}

int16_t detail::scaled(int16_t v, float scale) { return real_to_int16(scaled_real(v, scale)); }

void append_int(std::string& out, int n) {
  char digits[kIntTextMax];
  out.append(digits, write_int(digits, n));
}

std::string int_text(int16_t n) {
  std::string text;
  append_int(text, n);
  return text;
}

std::string size_text(int16_t d) {
  std::string text(1, d < 0 ? '-' : ' ');
  int magnitude = d < 0 ? -static_cast<int>(d) : d;
  int whole = magnitude / 100;
  int hundredths = magnitude % 100;
  if (whole != 0 || hundredths == 0) append_int(text, whole);
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  text += ' ';
  return text;
}

float to_single(double value) {
  // Values from FLT_MAX up to half an ulp above it still round to FLT_MAX; the halfway point
  // itself rounds to even, which is infinity.
  constexpr double kLimit = 0x1p128 - 0x1p103;
  if (!(std::fabs(value) < kLimit)) {
    throw Failure(kOverflow).because("the computed value " + real_text(value) +
                                     " lies beyond the range of 32-bit reals");
  }
  if (std::fabs(value) > std::numeric_limits<float>::max())
    return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(value < 0 ? -1 : 1));
  return static_cast<float>(value);
}

std::string real_text(double value) {
  if (std::isnan(value)) return "nan";
  return shortest_double_text(value);
}

float scale_from_percentage(std::string_view text) {
  float scale = to_single(text_to_number(text) / 100.0);
  return scale > 0.0f ? scale : 1.0f;
}

std::string scale_percentage_text(float scale) {
  // The fewest decimals give the shortest text; with fewer than the first that reads back, the
  // text stands for another scale. 43 decimals are off by at most 5e-44 per cent, 5e-46 of
  // the scale, less than half the smallest gap between singles (2^-150, 7.0e-46): the last
  // try always reads back. The smallest single, 2^-149, needs every one of them.
  constexpr int kMostDecimals = 43;
  double percentage = static_cast<double>(scale) * 100.0;
  char text[128];
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, percentage);
    if (scale_from_percentage(text) == scale) return text;
  }
  return real_text(percentage);
}

}  // namespace vxt
