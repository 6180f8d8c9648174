#include "base/line_writer.h"

namespace vxt {

LineWriter::LineWriter(ByteSink& sink)
    : sink_(sink),
      buffer_(new char[kBufferSize]),
      next_(buffer_.get()),
      end_(buffer_.get() + kBufferSize),
      line_end_(buffer_.get()) {}

// A piece that does not fit. One as long as the buffer or longer goes to the sink directly,
// behind what is buffered; a shorter one fills the buffer, which is handed on, and starts it
// again.
LineWriter& LineWriter::put_long(std::string_view piece) {
  if (piece.size() >= kBufferSize) {
    flush();
    sink_.write(piece.data(), piece.size());
    handed_on_ += piece.size();
    line_end_ = nullptr;
    return *this;
  }
  size_t part = room();
  std::memcpy(next_, piece.data(), part);
  next_ += part;
  piece.remove_prefix(part);
  flush();
  std::memcpy(next_, piece.data(), piece.size());
  next_ += piece.size();
  return *this;
}

void LineWriter::flush() {
  if (next_ == buffer_.get()) return;
  size_t size = static_cast<size_t>(next_ - buffer_.get());
  sink_.write(buffer_.get(), size);
  handed_on_ += size;
  line_end_ = next_ == line_end_ ? buffer_.get() : nullptr;
  next_ = buffer_.get();
}

}  // namespace vxt
