#pragma once

#include <cstddef>
#include <string_view>

#include "base/line_writer.h"
#include "svg/canvas.h"

namespace vxt::svg {

/// Writes SVG elements, in the picture's units with y turned downwards, into the current line
/// of `out`: the lines are ended by the caller.
class SvgCanvas : public Canvas {
 public:
  explicit SvgCanvas(LineWriter& out) : out_(out) {}
  void fill(const std::vector<Point>& points, double level, const Pens& pens) override;
  void stroke(const std::vector<Point>& points, const Pens& pens) override;
  void dots(const std::vector<Point>& centres, const Pens& pens) override;
  void patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                 const Pens& pens) override;
  void circle(Point centre, double radius, bool disc, const Pens& pens) override;
  void label(Point at, const Label& label, bool turned) override;
  /// Ends the group of the last pen: after the last element.
  void close();

 private:
  void pen(double width);
  void path_data(const std::vector<Point>& points);
  void glyph_run(const Label& label, size_t first, size_t end, Point at);
  LineWriter& out_;
  // The width of the pen's group that is open, in hundredths, or -1 for none.
  long long pen_ = -1;
};

/// Writes the stylesheet of the labels, for the document's head: text filled black, unstroked,
/// and a class for each family of their fonts.
void write_stylesheet(LineWriter& out);
/// Room for a number that write_number writes.
constexpr size_t kNumberMax = 24;
/// Its longest text, "-19999999.99": it holds a number at 2e7 from zero.
constexpr size_t kNumberLongest = 12;
/// Writes `v` at `out` with at most two decimals, trailing zeros dropped, a number below 1
/// from its point (".25"), and returns its length; `out` has room for kNumberMax bytes.
size_t write_number(char* out, double v);
/// Appends write_number's text of `v`.
void put_number(LineWriter& out, double v);
/// Appends `text` as XML character data: & < > " escaped, a byte that is not UTF-8 as U+FFFD,
/// control characters dropped.
void put_xml_text(LineWriter& out, std::string_view text);

}  // namespace vxt::svg
