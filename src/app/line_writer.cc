#include "app/line_writer.h"

#include "app/numeric.h"

namespace vxt {

LineWriter& LineWriter::put(std::string_view piece) {
  buffer_.append(piece);
  spill();
  return *this;
}

LineWriter& LineWriter::put(char c) {
  buffer_ += c;
  spill();
  return *this;
}

LineWriter& LineWriter::put_int(int16_t n) {
  append_int(buffer_, n);
  return *this;
}

void LineWriter::end_line() {
  buffer_.append("\r\n");
  ++lines_;
  spill();
}

void LineWriter::line(std::string_view text) {
  put(text);
  end_line();
}

void LineWriter::spill() {
  if (buffer_.size() >= kBufferSize) flush();
}

void LineWriter::flush() {
  if (buffer_.empty()) return;
  sink_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace vxt
