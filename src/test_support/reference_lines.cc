#include "test_support/reference_lines.h"

namespace vxt::test {
namespace {

// One line from `at`: CR ends it and takes the byte after it along when that is an LF; an LF
// ends it where LF ends lines and is text elsewhere; a CR that follows such an LF in the line
// is text too; NUL is dropped and stored nowhere. Returns the line and moves `at` past its end.
std::string next_line(std::string_view bytes, size_t& at, bool lf_ends, bool& ended_by_lf) {
  std::string line;
  bool after_text_lf = false;
  ended_by_lf = false;
  while (at < bytes.size()) {
    char c = bytes[at++];
    if (c == '\0') continue;
    if (c == '\n' && lf_ends) {
      ended_by_lf = true;
      return line;
    }
    if (c == '\r' && !after_text_lf) {
      if (at < bytes.size() && bytes[at] == '\n') ++at;
      return line;
    }
    line += c;
    after_text_lf = c == '\n';
  }
  return line;
}

}  // namespace

ReferenceLines reference_lines(std::string_view bytes, bool first_line_decides) {
  // Nothing after a Ctrl-Z is read.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  ReferenceLines file;
  bool lf_ends = first_line_decides;
  bool ended_by_lf = false;
  for (size_t at = 0; at < bytes.size();) {
    std::string line = next_line(bytes, at, lf_ends, ended_by_lf);
    if (file.lines.empty() && first_line_decides) lf_ends = file.lf_line_ends = ended_by_lf;
    if (line.find_first_of("\r\n") != std::string::npos) file.held_line_controls = true;
    file.lines.push_back(std::move(line));
  }
  return file;
}

}  // namespace vxt::test
