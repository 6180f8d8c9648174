#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/byte_sink.h"

namespace vxt {

/// The failure of reading a line where no character is left.
constexpr const char* kInputPastEnd = "Input past end of file";

/// True for the bytes that line reading treats specially: CR, LF, NUL and Ctrl-Z.
constexpr bool is_line_control(unsigned char c) { return c == 13 || c == 10 || c == 0 || c == 26; }

/// The first byte in [p, end) that line reading treats specially, or `end` when there is none.
inline const char* find_line_control(const char* p, const char* end) {
  // Eight bytes at a time: the mask marks bytes below 32. Its lowest mark is always a true
  // one (a false mark can only stand above a true one), so on a little-endian machine the
  // count of trailing zeros finds the first such byte at once.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    uint64_t below_32 = (word - kOnes * 32) & ~word & kHighs;
    if (below_32 == 0) {
      p += 8;
      continue;
    }
    if constexpr (std::endian::native == std::endian::little) {
      const char* first = p + std::countr_zero(below_32) / 8;
      if (is_line_control(static_cast<unsigned char>(*first))) return first;
      p = first + 1;  // a tab or another control byte that lines keep as text
    } else {
      for (int i = 0; i < 8; ++i)
        if (is_line_control(static_cast<unsigned char>(p[i]))) return p + i;
      p += 8;
    }
  }
  while (p < end && !is_line_control(static_cast<unsigned char>(*p))) ++p;
  return p;
}

/// Reads text lines by the format's rules: CR ends a line (an LF after it is eaten), a lone LF
/// is text, LF CR stays inside the line, NUL is dropped, Ctrl-Z ends the file. A file read with
/// read_first_line whose first line ends in a lone LF has LF line ends: then a lone LF ends a
/// line as well, and a CR LF pair is still one line end.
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
  /// Reads the file's first line; when a lone LF ends it, LF ends lines from then on.
  void read_first_line(std::string& line);
  /// True once the first line ended in a lone LF.
  bool lf_line_ends() const { return lf_ends_line_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  bool fill();
  int peek();

  ByteSource& source_;
  char buffer_[kBufferSize];
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  bool lf_ends_line_ = false;
  bool ended_by_lf_ = false;  // the last line read ended in a lone LF
};

}  // namespace vxt
