#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/byte_sink.h"

namespace vxt {

/// The one funnel for output lines: pieces are appended, a line is ended once with CR LF.
class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink) : sink_(sink) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  /// Appends a piece of the current line.
  LineWriter& put(std::string_view piece);
  /// Appends one byte to the current line.
  LineWriter& put(char c);
  /// Appends the decimal text of a 16-bit value (int_text).
  LineWriter& put_int(int16_t n);
  /// Ends the current line with CR LF.
  void end_line();
  /// Appends `text` and ends the line.
  void line(std::string_view text);
  /// Hands everything buffered to the sink.
  void flush();
  /// Number of lines ended so far.
  unsigned long lines_written() const { return lines_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  void spill();

  ByteSink& sink_;
  std::string buffer_;
  unsigned long lines_ = 0;
};

}  // namespace vxt
