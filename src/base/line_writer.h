#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/byte_sink.h"
#include "base/int_writer.h"

namespace vxt {

/// The one funnel for output lines: pieces are appended, a line is ended once with CR LF.
class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink);
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  /// Appends a piece of the current line.
  LineWriter& put(std::string_view piece) {
    if (piece.size() > room()) return put_long(piece);
    std::memcpy(next_, piece.data(), piece.size());
    next_ += piece.size();
    return *this;
  }
  /// Appends one byte to the current line.
  LineWriter& put(char c) {
    if (room() < 1) flush();
    *next_++ = c;
    return *this;
  }
  /// Appends the decimal text of a 16-bit value (int_text).
  LineWriter& put_int(int16_t n) {
    if (room() < kIntTextMax) flush();
    next_ += write_int(next_, n);
    return *this;
  }
  /// Appends "(x,y)", the text of a point, with the decimal texts of two 16-bit values.
  LineWriter& put_point(int16_t x, int16_t y) {
    // One check of the room for the whole point, whose pieces then go straight in.
    if (room() < 2 * kIntTextMax + 3) flush();
    // Through a local pointer: a store through next_ could change next_ itself, as far as the
    // compiler knows, so it would be loaded again after every byte.
    char* p = next_;
    *p++ = '(';
    p += write_int(p, x);
    *p++ = ',';
    p += write_int(p, y);
    *p++ = ')';
    next_ = p;
    return *this;
  }
  /// Appends the text that `write(char* at)` writes at `at` and whose length it returns, at
  /// most `most` bytes (at most the buffer's size), without a copy.
  template <typename Write>
  LineWriter& put_written(size_t most, Write write) {
    if (room() < most) flush();
    next_ += write(next_);
    return *this;
  }
  /// Bytes of the CR LF that ends every line.
  static constexpr size_t kLineEndSize = 2;

  /// Ends the current line with CR LF.
  void end_line() {
    if (room() < kLineEndSize) flush();
    char* p = next_;
    p[0] = '\r';
    p[1] = '\n';
    next_ = line_end_ = p + kLineEndSize;
    ++lines_;
  }
  /// True when every line begun so far is ended.
  bool at_line_start() const { return next_ == line_end_; }
  /// Appends `text` and ends the line.
  void line(std::string_view text) {
    put(text);
    end_line();
  }
  /// Hands everything buffered to the sink.
  void flush();
  /// Number of lines ended so far.
  unsigned long lines_written() const { return lines_; }
  /// Number of bytes written so far, those still buffered included.
  unsigned long long bytes_written() const {
    return handed_on_ + static_cast<unsigned long long>(next_ - buffer_.get());
  }

 private:
  static constexpr size_t kBufferSize = 1 << 17;
  size_t room() const { return static_cast<size_t>(end_ - next_); }
  LineWriter& put_long(std::string_view piece);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* end_;
  // Where the last line end stands in the buffer; nullptr while a line handed on is open.
  char* line_end_;
  unsigned long lines_ = 0;
  unsigned long long handed_on_ = 0;
};

}  // namespace vxt
