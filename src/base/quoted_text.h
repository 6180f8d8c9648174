#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vxt {

/// `text` in double quotes for a line of ours: printable ASCII as it stands, `"` and `\` behind
/// a backslash, tab, CR and LF as \t, \r and \n, every other byte as \xNN. Beyond `limit` bytes
/// the text is cut and "..." follows the closing quote.
std::string quoted(std::string_view text, size_t limit = 32);

}  // namespace vxt
