#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/numeric.h"

namespace vxt {

/// Reads the field that starts at `pos` of `line` when it is a plain integer (read_plain_integer)
/// ended by a ",": sets `value` and returns the position of that ",". Returns npos for any
/// other field and for one beyond 16 bits, which the number rules then read in full (and end
/// with their "Overflow"). The value is the one those rules give.
// Gain: 20 % fewer instructions converting a mixed drawing than reading every field by the
// number rules (callgrind).
inline size_t plain_field(std::string_view line, size_t pos, int16_t& value) {
  const char* end = line.data() + line.size();
  PlainInteger number;
  const char* after = read_plain_integer(line.data() + pos, end, number);
  if (after == nullptr || after == end || *after != ',' || !plain_to_int16(number, value))
    return std::string_view::npos;
  return static_cast<size_t>(after - line.data());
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
