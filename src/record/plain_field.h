#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vxt {

/// Reads the field that starts at `pos` of `line` when it is a plain integer of up to five
/// digits, "-" in front or not, ended by a ",": sets `value` and returns the position of that
/// ",". Returns npos for any other field, which the number rules then read in full. The value
/// is the one those rules give; one beyond 16 bits is their "Overflow".
size_t plain_field(std::string_view line, size_t pos, int16_t& value);

/// The value of a count text that is a plain integer of up to five digits, "-" in front or not
/// ("Overflow" beyond 16 bits); nothing for any other text.
std::optional<int16_t> plain_count(std::string_view text);

}  // namespace vxt
