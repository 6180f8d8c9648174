#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/line_control.h"

namespace vxt {

/// LineReader's rules for bytes that are handed on in pieces instead of read: CR ends a line
/// (an LF after it is eaten), a lone LF is text, LF CR stays inside the line, NUL is dropped,
/// Ctrl-Z ends the text. Holds the unfinished line only.
class LineSplitter {
 public:
  /// Calls `on_line(std::string_view)` for each line that ends in the bytes [data, data+size).
  template <typename OnLine>
  void take(const char* data, size_t size, OnLine&& on_line) {
    const char* p = data;
    const char* end = data + size;
    while (p < end && !ended_) {
      // A whole plain line that ends with CR LF inside the piece goes on as a view of it.
      if (state_ == State::line_start) {
        const char* stop = find_line_control(p, end);
        if (end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n') {
          on_line(std::string_view(p, static_cast<size_t>(stop - p)));
          p = stop + 2;
          continue;
        }
      }
      p = take_bytes(p, end, on_line);
    }
  }

  /// Calls `on_line` for the last line where it has no line end.
  template <typename OnLine>
  void finish(OnLine&& on_line) {
    if (state_ == State::in_line && !ended_) on_line(std::string_view(line_));
    line_.clear();
    state_ = State::line_start;
  }

 private:
  enum class State {
    // Before a line's first byte; after_cr: the same, but an LF that comes now is eaten.
    line_start,
    after_cr,
    in_line,
  };

  // The bytes of one line, read as LineReader reads them, from p up to its end or the end of
  // the piece; returns where it stopped.
  template <typename OnLine>
  const char* take_bytes(const char* p, const char* end, OnLine& on_line) {
    if (state_ == State::after_cr && *p == '\n') {
      state_ = State::line_start;
      return p + 1;
    }
    if (state_ != State::in_line) {
      // Nothing after a Ctrl-Z at a line's start is a line.
      if (*p == 26) {
        ended_ = true;
        return end;
      }
      state_ = State::in_line;
      line_.clear();
      after_stored_lf_ = false;
    }
    while (p < end) {
      const char* stop = find_line_control(p, end);
      if (stop > p) {
        line_.append(p, static_cast<size_t>(stop - p));
        after_stored_lf_ = false;
        p = stop;
        continue;
      }
      char c = *p++;
      if (c == 0) continue;
      if (c == 26) {
        ended_ = true;
        on_line(std::string_view(line_));
        return end;
      }
      if (c == '\n') {
        line_ += '\n';
        after_stored_lf_ = true;
        continue;
      }
      if (after_stored_lf_) {
        line_ += '\r';
        after_stored_lf_ = false;
        continue;
      }
      on_line(std::string_view(line_));
      state_ = State::after_cr;
      return p;
    }
    return p;
  }

  std::string line_;
  State state_ = State::line_start;
  bool after_stored_lf_ = false;
  bool ended_ = false;
};

}  // namespace vxt
