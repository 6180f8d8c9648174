#pragma once

#include <string_view>

namespace vxt {

/// The first line of every VXT file.
inline constexpr std::string_view kVxtHeader = " Vextal VXT file";

/// Whether the first bytes of a file (one more than the header has, where the file has them)
/// are its header line: the header, then the line's end (CR, or LF in a file of LF line ends),
/// a Ctrl-Z or the file's end.
inline bool starts_with_header_line(std::string_view start) {
  if (!start.starts_with(kVxtHeader)) return false;
  if (start.size() == kVxtHeader.size()) return true;
  char next = start[kVxtHeader.size()];
  return next == '\r' || next == '\n' || next == '\x1a';
}

}  // namespace vxt
