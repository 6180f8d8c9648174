#include "svg/write_svg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/line_reader.h"
#include "svg/picture_reader.h"
#include "svg/svg_canvas.h"

namespace vxt::svg {
namespace {

class NoProgress : public DrawProgress {
 public:
  void line_drawn() override {}
};

void read_picture(ByteSource& source, Canvas& canvas, DrawProgress& progress) {
  PictureReader reader(canvas);
  LineReader lines(source);
  std::string spill;
  while (!lines.at_end()) {
    reader.line(lines.read_line(spill));
    progress.line_drawn();
  }
  reader.finish();
}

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

void write_head(const InkBox& box, std::string_view title, LineWriter& out) {
  double width = box.x1 - box.x0;
  double height = box.y1 - box.y0;
  out.line("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
  out.line(
      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
  out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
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
  out.line("\">");
  out.put("<title>");
  put_xml_text(out, title);
  out.line("</title>");
  out.line("<g fill=\"none\" stroke=\"#000\" stroke-linecap=\"round\" stroke-linejoin=\"round\">");
}

}  // namespace

void write_svg(const Frame& frame, std::string_view title,
               const std::function<ByteSource&()>& picture, LineWriter& out,
               DrawProgress& progress) {
  InkCanvas ink;
  NoProgress quiet;
  read_picture(picture(), ink, quiet);
  write_head(canvas_box(frame, ink.box()), title, out);
  SvgCanvas canvas(out);
  read_picture(picture(), canvas, progress);
  out.line("</g>");
  out.line("</svg>");
}

}  // namespace vxt::svg
