#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_sink.h"
#include "base/line_splitter.h"
#include "base/line_writer.h"
#include "svg/picture_reader.h"
#include "svg/svg_canvas.h"

namespace vxt::svg {

/// The picture's frame as the LaTeX head states it: its lower left corner and its size.
struct Frame {
  int16_t x = 0, y = 0, width = 0, height = 0;
};

/// Takes the picture's text as it is written, in pieces of any size, and draws it as the body
/// of an SVG document into `out`, measuring its ink as it goes. Each line of the picture, as
/// the reading rules split it, gives one line of the body (empty where it draws nothing), so
/// that the body's lines count as the picture's do.
class SvgBody : public ByteSink {
 public:
  explicit SvgBody(LineWriter& out) : out_(out), canvas_(out), reader_(canvas_) {}
  void write(const char* data, size_t size) override;
  /// Draws what is still open at the end of the picture and ends the body's last line.
  void finish();
  /// The ink of the picture drawn so far.
  const InkBox& ink() const { return reader_.ink(); }

 private:
  void line(std::string_view text);

  LineWriter& out_;
  SvgCanvas canvas_;
  PictureReader reader_;
  LineSplitter splitter_;
  unsigned long lines_ = 0;
};

/// The lines before the body: a canvas that covers the frame and all the ink (width and height
/// in mm, the viewBox in the picture's units), a <title>, the stylesheet, the group of the
/// drawing.
void write_svg_head(const Frame& frame, const InkBox& ink, std::string_view title, LineWriter& out);
/// The same lines as one text.
std::string svg_head_text(const Frame& frame, const InkBox& ink, std::string_view title);
/// The length of the head of a picture titled `title`, whatever its frame and ink.
size_t svg_head_size(std::string_view title);
/// The lines after the body.
inline constexpr std::string_view kSvgFootLines[] = {"</g>", "</svg>"};

}  // namespace vxt::svg
