#pragma once

#include <string_view>
#include <vector>

#include "svg/canvas.h"
#include "svg/label.h"

namespace vxt::svg {

/// Reads the picture that pass 1 wrote, one line at a time, and draws it on a canvas as LaTeX
/// with our package draws it: the pens of \thinlines, \thicklines and \Thicklines, the fills
/// and outlines, \path, \dottedline and \dashline with the package's dots and dashes, circles
/// and discs, labels level, turned and stacked. A path may go on over the lines after it
/// (an arrow head's points) while they begin with a point; nothing else is kept from line to
/// line but the pens, the fill of the next path and a turned label's place.
class PictureReader {
 public:
  explicit PictureReader(Canvas& canvas);
  /// Reads one line of the picture.
  void line(std::string_view text);
  /// Draws what is still open at the end of the picture.
  void finish();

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
};

}  // namespace vxt::svg
