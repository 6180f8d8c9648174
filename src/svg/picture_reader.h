#pragma once

#include <string_view>
#include <vector>

#include "svg/canvas.h"
#include "svg/label.h"

namespace vxt::svg {

/// The box of the ink in picture units, y up; empty until something is drawn.
struct InkBox {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  bool empty() const { return x0 > x1; }
  void add(double xa, double ya, double xb, double yb);
};

/// Reads the picture that pass 1 wrote, one line at a time, and draws it on a canvas as LaTeX
/// with our package draws it: the pens of \thinlines, \thicklines and \Thicklines, the fills
/// and outlines, \path, \dottedline and \dashline with the package's dots and dashes, circles
/// and discs, labels level, turned and stacked. A path may go on over the lines after it
/// (an arrow head's points) while they begin with a point; nothing else is kept from line to
/// line but the pens, the fill of the next path and a turned label's place. It measures the
/// ink as the package's fitink does: the points of paths and circles with half the dot pen
/// around them, labels by their boxes as TeX sets them, a turned label turned.
class PictureReader {
 public:
  explicit PictureReader(Canvas& canvas);
  /// Reads one line of the picture.
  void line(std::string_view text);
  /// Draws what is still open at the end of the picture.
  void finish();
  /// The ink of what was drawn so far.
  const InkBox& ink() const { return ink_; }

 private:
  enum class Pattern { solid, dotted, dashed };

  void command(std::string_view name, std::string_view& rest);
  void start_path(Pattern pattern, std::string_view& rest);
  void take_points(std::string_view& rest);
  void end_path();
  void draw_dotted();
  void draw_dashed();
  void put(std::string_view& rest);
  void set_pens(int mils);
  void ink_points(const std::vector<Point>& points);
  void ink_label(Point at, bool turned);

  Canvas& canvas_;
  Pens pens_;
  // The fill of the next path (a tpic level), or below 0 for none; and its outline.
  double fill_ = -1;
  bool outline_ = true;
  bool collecting_ = false;
  Pattern pattern_ = Pattern::solid;
  double dot_gap_ = 0;
  double dash_ = 0;
  double dash_stretch_ = 0;
  double dash_dot_gap_ = 0;
  std::vector<Point> points_;
  std::vector<Point> marks_;
  std::vector<double> pattern_lengths_;
  // A \put whose text is turned: its point, until the line that holds the text.
  bool turning_ = false;
  Point turn_at_;
  Label label_;
  InkBox ink_;
};

}  // namespace vxt::svg
