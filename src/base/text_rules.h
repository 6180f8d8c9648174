#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vxt {

/// A decimal digit 0 to 9.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// a to z turned into A to Z; every other byte, those above 127 too, stays.
constexpr char to_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// `text` with a to z turned into A to Z.
inline std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = to_upper(c);
  return upper;
}

/// `text` without blanks (code 32 only) at its end.
constexpr std::string_view trim_trailing_blanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// `text` without blanks (code 32 only) at either end.
constexpr std::string_view trim_blanks(std::string_view text) {
  text = trim_trailing_blanks(text);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace vxt
