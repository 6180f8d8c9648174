#pragma once

#include <string_view>

#include "base/line_writer.h"
#include "svg/canvas.h"

namespace vxt::svg {

/// The box of the ink in picture units, y up; empty until something is drawn.
struct InkBox {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  bool empty() const { return x0 > x1; }
  void add(double xa, double ya, double xb, double yb);
};

/// Measures the ink as the package's fitink does: the points of paths and circles with half
/// the dot pen around them, labels by their boxes as TeX sets them, a turned label turned.
class InkCanvas : public Canvas {
 public:
  bool measures() const override { return true; }
  void fill(const std::vector<Point>& points, double level, const Pens& pens) override;
  void stroke(const std::vector<Point>& points, const Pens& pens) override;
  void segments(const std::vector<Point>& ends, double width, const Pens& pens) override;
  void dots(const std::vector<Point>& centres, const Pens& pens) override;
  void patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                 const Pens& pens) override;
  void circle(Point centre, double radius, bool disc, const Pens& pens) override;
  void label(Point at, const Label& label, bool turned) override;
  const InkBox& box() const { return box_; }

 private:
  void points(const std::vector<Point>& points, const Pens& pens);
  InkBox box_;
};

/// Writes SVG elements, one a line, in the picture's units with y turned downwards.
class SvgCanvas : public Canvas {
 public:
  explicit SvgCanvas(LineWriter& out) : out_(out) {}
  void fill(const std::vector<Point>& points, double level, const Pens& pens) override;
  void stroke(const std::vector<Point>& points, const Pens& pens) override;
  void segments(const std::vector<Point>& ends, double width, const Pens& pens) override;
  void dots(const std::vector<Point>& centres, const Pens& pens) override;
  void patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                 const Pens& pens) override;
  void circle(Point centre, double radius, bool disc, const Pens& pens) override;
  void label(Point at, const Label& label, bool turned) override;

 private:
  void path_data(const std::vector<Point>& points);
  void glyph_run(const Label& label, size_t first, size_t end, Point at);
  LineWriter& out_;
};

/// Appends `v` with at most two decimals, trailing zeros dropped.
void put_number(LineWriter& out, double v);
/// Appends `text` as XML character data: & < > " escaped, a byte that is not UTF-8 as U+FFFD,
/// control characters dropped.
void put_xml_text(LineWriter& out, std::string_view text);

}  // namespace vxt::svg
