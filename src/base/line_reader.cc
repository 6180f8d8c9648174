#include "base/line_reader.h"

#include "base/failure.h"

namespace vxt {
namespace {

constexpr unsigned char kLf = 10;
constexpr unsigned char kNul = 0;
constexpr unsigned char kCtrlZ = 26;

}  // namespace

bool LineReader::fill() {
  if (ended_) return false;
  pos_ = 0;
  end_ = source_.read(buffer_, kBufferSize);
  if (end_ == 0) ended_ = true;
  return end_ != 0;
}

int LineReader::peek() {
  if (pos_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

void LineReader::read_first_line(std::string& line) {
  // Up to its end the first line reads the same by either rule: an LF that ends it under the
  // LF rule is the first line control byte the line meets.
  lf_ends_line_ = true;
  read_text_line(line);
  lf_ends_line_ = ended_by_lf_;
}

void LineReader::read_text_line(std::string& line) {
  std::string_view read = read_line(line);
  if (read.data() != line.data())
    line.assign(read);
  else
    line.resize(read.size());
}

// Every other line: one that crosses the buffer's end or holds a byte that line reading
// treats specially, and the last one of the file.
std::string_view LineReader::read_spilled_line(std::string& spill) {
  ended_by_lf_ = false;
  read_by_bytes(spill);
  size_t size = spill.size();
  spill.append(kLineSlack, '\0');
  return {spill.data(), size};
}

void LineReader::read_by_bytes(std::string& line) {
  line.clear();
  if (at_end()) fail(kInputPastEnd);
  bool after_stored_lf = false;
  for (;;) {
    if (pos_ == end_ && !fill()) return;
    const char* start = buffer_ + pos_;
    size_t plain = static_cast<size_t>(find_line_control(start, buffer_ + end_) - start);
    if (plain > 0) {
      line.append(start, plain);
      pos_ += plain;
      after_stored_lf = false;
    }
    if (pos_ == end_) continue;
    unsigned char c = static_cast<unsigned char>(buffer_[pos_++]);
    if (c == kNul) continue;
    if (c == kCtrlZ) {
      // Nothing after a Ctrl-Z is ever read.
      ended_ = true;
      pos_ = end_;
      return;
    }
    if (c == kLf && lf_ends_line_) {
      ended_by_lf_ = true;
      return;
    }
    if (c == kLf) {
      line += '\n';
      after_stored_lf = true;
      held_line_controls_ = true;
      continue;
    }
    if (after_stored_lf) {
      line += '\r';
      after_stored_lf = false;
      continue;
    }
    if (peek() == kLf) ++pos_;
    return;
  }
}

}  // namespace vxt
