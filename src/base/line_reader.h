#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/byte_sink.h"
#include "base/line_control.h"

namespace vxt {

/// The failure of reading a line where no character is left.
constexpr const char* kInputPastEnd = "Input past end of file";

/// Reads text lines: CR ends a line (an LF after it is eaten), a lone LF is text, LF CR stays
/// inside the line, NUL is dropped, Ctrl-Z ends the file. A file read with read_first_line
/// whose first line ends in a lone LF has LF line ends: then a lone LF ends a line as well,
/// and a CR LF pair is still one line end.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}

  /// True when no character is left: the end of the file or a Ctrl-Z at the reading position.
  bool at_end() {
    if (pos_ == end_ && !fill()) return true;
    return buffer_[pos_] == 26;
  }
  /// Reads the next line into `line`; "Input past end of file" when at_end().
  void read_text_line(std::string& line);
  /// Bytes after a line that read_line returns which may be read; they are not the line's.
  static constexpr size_t kLineSlack = 8;
  /// Reads the next line and returns it: a view of the reader's buffer where the line lies
  /// whole in it, else of `spill`, which then holds it and kLineSlack bytes more. The view is
  /// valid until the next read.
  std::string_view read_line(std::string& spill) {
    // Most lines lie whole in the buffer and end with CR LF (or with LF, under the LF rule):
    // those are read here, inline. Gain: 2 % fewer instructions converting a mixed drawing
    // than calling out for every line (callgrind).
    if (pos_ < end_) {
      const char* start = buffer_ + pos_;
      const char* stop = find_line_control(start, buffer_ + end_);
      size_t left = static_cast<size_t>(buffer_ + end_ - stop);
      size_t size = static_cast<size_t>(stop - start);
      if (left >= 2 && stop[0] == '\r' && stop[1] == '\n') {
        ended_by_lf_ = false;
        pos_ += size + 2;
        return {start, size};
      }
      if (left >= 1 && stop[0] == '\n' && lf_ends_line_) {
        ended_by_lf_ = true;
        pos_ += size + 1;
        return {start, size};
      }
    }
    return read_spilled_line(spill);
  }
  /// Reads the file's first line; when a lone LF ends it, LF ends lines from then on.
  void read_first_line(std::string& line);
  /// True once a line read so far holds a CR or an LF of its own (an LF that is text).
  bool held_line_controls() const { return held_line_controls_; }
  /// True once the first line ended in a lone LF.
  bool lf_line_ends() const { return lf_ends_line_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  bool fill();
  int peek();
  std::string_view read_spilled_line(std::string& spill);
  void read_by_bytes(std::string& line);

  ByteSource& source_;
  // A line that ends at the end of the data still has its slack after it.
  char buffer_[kBufferSize + kLineSlack] = {};
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  bool lf_ends_line_ = false;
  bool ended_by_lf_ = false;  // the last line read ended in a lone LF
  bool held_line_controls_ = false;
};

}  // namespace vxt
