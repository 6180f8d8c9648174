#include "app/line_writer.h"

namespace vxt {

LineWriter::LineWriter(ByteSink& sink)
    : sink_(sink), buffer_(new char[kBufferSize]), next_(buffer_.get()),
      end_(buffer_.get() + kBufferSize) {}

// A piece that does not fit: what fits fills the buffer, and a piece longer than the whole
// buffer goes to the sink directly.
LineWriter& LineWriter::put_long(std::string_view piece) {
  size_t part = room();
  std::memcpy(next_, piece.data(), part);
  next_ += part;
  piece.remove_prefix(part);
  flush();
  if (piece.size() >= kBufferSize) {
    sink_.write(piece.data(), piece.size());
    return *this;
  }
  std::memcpy(next_, piece.data(), piece.size());
  next_ += piece.size();
  return *this;
}

void LineWriter::flush() {
  if (next_ == buffer_.get()) return;
  sink_.write(buffer_.get(), static_cast<size_t>(next_ - buffer_.get()));
  next_ = buffer_.get();
}

}  // namespace vxt
