#include "svg/write_svg.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vxt::svg {
namespace {

// The room of the six numbers of the canvas, at their longest, and of the 29 bytes between
// them and after them.
constexpr size_t kNumbersRoom = 6 * kNumberLongest + 29;

class TextSink : public ByteSink {
 public:
  void write(const char* data, size_t size) override { text.append(data, size); }
  std::string text;
};

// The canvas: the frame, widened over the ink, in whole units.
InkBox canvas_box(const Frame& frame, const InkBox& ink) {
  InkBox box;
  if (frame.width >= 0 && frame.height >= 0)
    box.add(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height);
  if (!ink.empty()) box.add(ink.x0, ink.y0, ink.x1, ink.y1);
  if (box.empty()) box.add(0, 0, 1, 1);
  box.x0 = std::floor(box.x0);
  box.y0 = std::floor(box.y0);
  box.x1 = std::max(std::ceil(box.x1), box.x0 + 1);
  box.y1 = std::max(std::ceil(box.y1), box.y0 + 1);
  return box;
}

}  // namespace

void SvgBody::write(const char* data, size_t size) {
  splitter_.take(data, size, [this](std::string_view text) { line(text); });
}

// A line's elements go after the line end of the line before, so that what the end of the
// picture draws still goes on the last line.
void SvgBody::line(std::string_view text) {
  if (lines_++ > 0) out_.end_line();
  reader_.line(text);
}

void SvgBody::finish() {
  splitter_.finish([this](std::string_view text) { line(text); });
  reader_.finish();
  canvas_.close();
  if (lines_ > 0) out_.end_line();
}

void write_svg_head(const Frame& frame, const InkBox& ink, std::string_view title,
                    LineWriter& out) {
  InkBox box = canvas_box(frame, ink);
  double width = box.x1 - box.x0;
  double height = box.y1 - box.y0;
  out.line("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
  out.line(
      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
  out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  unsigned long long numbers_from = out.bytes_written();
  put_number(out, width / 100);
  out.put("mm\" height=\"");
  put_number(out, height / 100);
  out.put("mm\" viewBox=\"");
  put_number(out, box.x0);
  out.put(' ');
  put_number(out, -box.y1);
  out.put(' ');
  put_number(out, width);
  out.put(' ');
  put_number(out, height);
  out.put('"');
  // Blanks before the tag's end make the head as long whatever its numbers, so that its
  // length is known before the picture is drawn.
  out.put(std::string(numbers_from + kNumbersRoom - out.bytes_written(), ' '));
  out.line(">");
  out.put("<title>");
  put_xml_text(out, title);
  out.line("</title>");
  write_stylesheet(out);
  out.line("<g fill=\"none\" stroke=\"#000\" stroke-linecap=\"round\" stroke-linejoin=\"round\">");
}

std::string svg_head_text(const Frame& frame, const InkBox& ink, std::string_view title) {
  TextSink sink;
  {
    LineWriter out(sink);
    write_svg_head(frame, ink, title, out);
    out.flush();
  }
  return std::move(sink.text);
}

size_t svg_head_size(std::string_view title) { return svg_head_text({}, {}, title).size(); }

}  // namespace vxt::svg
