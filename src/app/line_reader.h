#pragma once

#include <string>

#include "app/byte_sink.h"

namespace vxt {

/// Reads text lines by the format's rules: CR ends a line (an LF after it is eaten), a lone LF
/// is text, LF CR stays inside the line, NUL is dropped, Ctrl-Z ends the file.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}

  /// True when no character is left: the end of the file or a Ctrl-Z at the reading position.
  bool at_end();
  /// Reads the next line into `line`; "Input past end of file" when at_end().
  void read_text_line(std::string& line);

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  bool fill();
  int peek();

  ByteSource& source_;
  char buffer_[kBufferSize];
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace vxt
