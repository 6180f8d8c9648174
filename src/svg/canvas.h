#pragma once

#include <vector>

#include "svg/label.h"

namespace vxt::svg {

/// A point of the picture, in its units (0.01 mm), y up as in the picture.
struct Point {
  double x = 0;
  double y = 0;
};

/// The pens of the current line width, in picture units: the line's, and the dots' (wider).
struct Pens {
  double line = 0;
  double dot = 0;
};

/// Where the picture is drawn.
class Canvas {
 public:
  virtual ~Canvas() = default;
  /// Fills the closed path through `points` with a fill level (0 white, 1 black).
  virtual void fill(const std::vector<Point>& points, double level, const Pens& pens) = 0;
  /// Strokes the open path through `points` with the line pen.
  virtual void stroke(const std::vector<Point>& points, const Pens& pens) = 0;
  /// Sets a dot as wide as the dot pen at each point.
  virtual void dots(const std::vector<Point>& centres, const Pens& pens) = 0;
  /// Strokes the line from `from` to `to` with the pen `width` in the dash pattern `pattern`
  /// (lengths of dashes and gaps in turn from `from`; a dash of 0 is a dot of the pen).
  virtual void patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                         const Pens& pens) = 0;
  /// A circle of radius `radius` stroked with the line pen, filled black first when `disc`.
  virtual void circle(Point centre, double radius, bool disc, const Pens& pens) = 0;
  /// A label with its reference point at `at`; `turned` a quarter turn, reading upwards.
  virtual void label(Point at, const Label& label, bool turned) = 0;
};

}  // namespace vxt::svg
