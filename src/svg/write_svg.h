#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/byte_sink.h"
#include "base/line_writer.h"

namespace vxt::svg {

/// The picture's frame as the LaTeX head states it: its lower left corner and its size.
struct Frame {
  int16_t x = 0, y = 0, width = 0, height = 0;
};

/// Told of each line of the picture as it is drawn (for the progress on the console).
class DrawProgress {
 public:
  virtual ~DrawProgress() = default;
  virtual void line_drawn() = 0;
};

/// Writes the picture as an SVG 1.1 document: a canvas that covers the frame and all the ink
/// (width and height in mm, the viewBox in the picture's units), a <title>, and the picture
/// drawn. `picture` returns the picture's lines from their start each time it is called: they
/// are read twice, once to measure the ink and once to draw, a line at a time.
void write_svg(const Frame& frame, std::string_view title,
               const std::function<ByteSource&()>& picture, LineWriter& out,
               DrawProgress& progress);

}  // namespace vxt::svg
