#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vxt::test {

/// A file's lines as the line rules give them, and what the reader tells about them.
struct ReferenceLines {
  std::vector<std::string> lines;
  /// The first line ended in a lone LF, so LF ended every line after it.
  bool lf_line_ends = false;
  /// A line held a CR or an LF as text.
  bool held_line_controls = false;
  bool operator==(const ReferenceLines&) const = default;
};

/// The lines of `bytes` read one byte at a time, with no buffer and no fast path: the form
/// that the line reader and pass 2 are checked against. With `first_line_decides` the file is
/// read as the conversion reads its input (read_first_line, then read_text_line); without, as
/// the work file is read (read_text_line throughout).
ReferenceLines reference_lines(std::string_view bytes, bool first_line_decides);

}  // namespace vxt::test
