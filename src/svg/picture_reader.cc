#include "svg/picture_reader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "base/byte_words.h"
#include "base/std_compat.h"

namespace vxt::svg {
namespace {

// The pens of tpic are whole milli-inches, each 4736 sp: \thinlines (0.4 pt) 6, \thicklines
// (0.8 pt) 11, \Thicklines (1.5 times 0.8 pt) 17; dots are two milli-inches wider.
constexpr int kThinMils = 6;
constexpr int kThickMils = 11;
constexpr int kVeryThickMils = 17;
// Picture units (0.01 mm) in a TeX point, and points in a milli-inch pen step.
constexpr double kUnitsPerPoint = 2540.0 / 72.27;
constexpr double kPointsPerMil = 4736.0 / 65536.0;
// The dash that draws a dot in a pattern of several: as good as none beside the pen.
constexpr double kDotDash = 0.01;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void skip_blanks(std::string_view& rest) {
  while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
}

bool take(std::string_view& rest, std::string_view word) {
  if (!rest.starts_with(word)) return false;
  rest.remove_prefix(word.size());
  return true;
}

double number(std::string_view& rest) {
  skip_blanks(rest);
  // The picture's numbers are mostly whole: those are read here, the others by from_chars.
  size_t i = 0;
  bool negative = i < rest.size() && rest[i] == '-';
  if (negative) ++i;
  long whole = 0;
  size_t digits = 0;
  while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits < 9) {
    whole = whole * 10 + (rest[i++] - '0');
    ++digits;
  }
  if (digits > 0 && (i == rest.size() || (rest[i] != '.' && (rest[i] < '0' || rest[i] > '9')))) {
    rest.remove_prefix(i);
    return static_cast<double>(negative ? -whole : whole);
  }
  double value = 0;
  auto [end, error] = double_from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc()) return 0;
  rest.remove_prefix(static_cast<size_t>(end - rest.data()));
  return value;
}

// A whole number of at most nine digits at `p` that `stop` ends, as number() reads it: its
// value, and `p` past the stop; false where another form stands there.
bool whole_before(const char*& p, const char* end, char stop, double& value) {
  const char* q = p;
  bool negative = q < end && *q == '-';
  if (negative) ++q;
  if (end - q >= 8) {
    // Up to seven digits and the stop in eight bytes read at once: each digit's byte turned
    // into its value, the first other byte found by the high bit of its value plus 0x76
    // (a carry out of a byte changes only the bytes after it), and the digits, moved to the
    // word's end, joined in pairs, fours and eights. Gain: see point().
    uint64_t values = load_word(q) ^ 0x3030303030303030ULL;
    uint64_t others = ((values + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
    int count = std::countr_zero(others) / 8;
    if (count < 8) {
      if (count == 0 || q[count] != stop) return false;
      uint64_t v = values << (64 - 8 * count);
      v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
      v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
      value = negative ? -static_cast<double>(v) : static_cast<double>(v);
      p = q + count + 1;
      return true;
    }
  }
  const char* digits = q;
  long whole = 0;
  while (q < end && *q >= '0' && *q <= '9' && q - digits < 9) whole = whole * 10 + (*q++ - '0');
  if (q == digits || q == end || *q != stop) return false;
  value = static_cast<double>(negative ? -whole : whole);
  p = q + 1;
  return true;
}

// "(x,y)" at the start of `rest`; false, leaving `rest` as it was, where none stands there.
// A point of two whole numbers without blanks, as pass 1 writes them, is read at once. Gain:
// number() and point() took 17 % of the samples of --svg with every point read by number(),
// 5 % this way (perf, 100 MB mixed drawing, the same SVG). Its numbers read eight bytes at a
// time where eight are left: 0.96x the instructions of --svg against one byte at a time
// (callgrind, 10 MB mixed drawing).
bool point(std::string_view& rest, Point& p) {
  const char* start = rest.data();
  const char* end = start + rest.size();
  const char* q = start + 1;
  Point whole;
  if (start < end && *start == '(' && whole_before(q, end, ',', whole.x) &&
      whole_before(q, end, ')', whole.y)) {
    p = whole;
    rest.remove_prefix(static_cast<size_t>(q - start));
    return true;
  }
  std::string_view at = rest;
  skip_blanks(at);
  if (!take(at, "(")) return false;
  p.x = number(at);
  if (!take(at, ",")) return false;
  p.y = number(at);
  if (!take(at, ")")) return false;
  rest = at;
  return true;
}

// "[text]" or "{text}" at the start of `rest`: the text; `present` says whether it stood there.
std::string_view delimited(std::string_view& rest, char open, char close, bool* present = nullptr) {
  if (present) *present = false;
  if (rest.empty() || rest[0] != open) return {};
  size_t depth = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == open) ++depth;
    if (rest[i] == close && --depth == 0) {
      std::string_view inside = rest.substr(1, i - 1);
      rest.remove_prefix(i + 1);
      if (present) *present = true;
      return inside;
    }
  }
  std::string_view inside = rest.substr(1);
  rest = {};
  return inside;
}

// Not std::hypot, which guards against overflow that a picture's numbers never come near, at
// the cost of a twentieth of the time of --svg.
double length(const Point& a, const Point& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The point `by` past b on the line from a through b.
Point beyond(const Point& a, const Point& b, double by) {
  double len = length(a, b);
  return {b.x + (b.x - a.x) / len * by, b.y + (b.y - a.y) / len * by};
}

// LaTeX's round, with ties to even as its floating point rounds them.
double fp_round(double v) { return std::nearbyint(v); }

}  // namespace

void InkBox::add(double xa, double ya, double xb, double yb) {
  x0 = std::min(x0, xa);
  y0 = std::min(y0, ya);
  x1 = std::max(x1, xb);
  y1 = std::max(y1, yb);
}

PictureReader::PictureReader(Canvas& canvas) : canvas_(canvas) { set_pens(kThinMils); }

void PictureReader::set_pens(int mils) {
  pens_.line = mils * kPointsPerMil * kUnitsPerPoint;
  pens_.dot = (mils + 2) * kPointsPerMil * kUnitsPerPoint;
}

void PictureReader::ink_points(const std::vector<Point>& points) {
  double m = pens_.dot / 2;
  for (const Point& p : points) ink_.add(p.x - m, p.y - m, p.x + m, p.y + m);
}

void PictureReader::ink_label(Point at, bool turned) {
  double w = label_.width * kUnitsPerPoint;
  double h = label_.height * kUnitsPerPoint;
  double d = label_.depth * kUnitsPerPoint;
  if (w + h + d <= 0) return;
  // Turned a quarter turn about its point, (x, y) becomes (-y, x).
  if (turned)
    ink_.add(at.x - h, at.y, at.x + d, at.y + w);
  else
    ink_.add(at.x, at.y - d, at.x + w, at.y + h);
}

void PictureReader::line(std::string_view text) {
  std::string_view rest = text;
  skip_blanks(rest);
  // A comment line is passed over as TeX passes over it, even between the points of a path.
  if (rest.empty() || rest[0] == '%') return;
  if (collecting_) {
    if (rest[0] == '(') take_points(rest);
    if (collecting_ && !rest.empty()) end_path();
  }
  if (turning_ && rest[0] == '{') {
    set_label(delimited(rest, '{', '}'), label_);
    ink_label(turn_at_, true);
    canvas_.label(turn_at_, label_, true);
    turning_ = false;
    return;
  }
  while (!rest.empty()) {
    if (rest[0] == '%') return;
    if (rest[0] != '\\') {
      // Text outside a \put (a shade level without its fill): not drawn here.
      rest.remove_prefix(1);
      continue;
    }
    rest.remove_prefix(1);
    size_t n = 0;
    while (n < rest.size() && is_letter(rest[n])) ++n;
    std::string_view name = rest.substr(0, n == 0 ? std::min<size_t>(1, rest.size()) : n);
    rest.remove_prefix(name.size());
    command(name, rest);
  }
}

void PictureReader::command(std::string_view name, std::string_view& rest) {
  if (collecting_) end_path();
  if (name == "put") return put(rest);
  if (name == "path") return start_path(Pattern::solid, rest);
  if (name == "thinlines") return set_pens(kThinMils);
  if (name == "thicklines") return set_pens(kThickMils);
  if (name == "Thicklines") return set_pens(kVeryThickMils);
  if (name == "blacken") {
    fill_ = 1;
    return;
  }
  if (name == "whiten") {
    fill_ = 0;
    return;
  }
  if (name == "shade") {
    bool present = false;
    std::string_view level = delimited(rest, '[', ']', &present);
    fill_ = present ? number(level) : 0.5;
    return;
  }
  if (name == "shadingwithoutoutline") {
    outline_ = false;
    return;
  }
  if (name == "outlinedshading") {
    outline_ = true;
    return;
  }
  if (name == "filltype") {
    delimited(rest, '{', '}');
    return;
  }
  if (name == "dottedline") {
    delimited(rest, '[', ']');
    std::string_view gap = delimited(rest, '{', '}');
    dot_gap_ = number(gap);
    return start_path(Pattern::dotted, rest);
  }
  if (name == "dashline") {
    std::string_view stretch = delimited(rest, '[', ']');
    dash_stretch_ = stretch.empty() ? 0 : number(stretch);
    std::string_view dash = delimited(rest, '{', '}');
    dash_ = number(dash);
    bool present = false;
    std::string_view dot_gap = delimited(rest, '[', ']', &present);
    dash_dot_gap_ = present ? number(dot_gap) : 0;
    return start_path(Pattern::dashed, rest);
  }
  if (name == "font") {
    // The declaration of a font that a label names: the labels know them by name.
    rest = {};
    return;
  }
}

void PictureReader::start_path(Pattern pattern, std::string_view& rest) {
  pattern_ = pattern;
  points_.clear();
  collecting_ = true;
  take_points(rest);
}

void PictureReader::take_points(std::string_view& rest) {
  Point p;
  while (point(rest, p)) points_.push_back(p);
  skip_blanks(rest);
}

// A path with fewer than two points draws nothing, a fill needs three; either way the fill
// and the outline are used up.
void PictureReader::end_path() {
  collecting_ = false;
  if (points_.size() > 1) {
    // The ink of any path of two points or more, drawn or not, is its points' (fitink).
    ink_points(points_);
    bool filled = fill_ >= 0;
    if (filled && points_.size() > 2) canvas_.fill(points_, fill_, pens_);
    if (outline_ || !filled) {
      switch (pattern_) {
        case Pattern::solid: canvas_.stroke(points_, pens_); break;
        case Pattern::dotted: draw_dotted(); break;
        case Pattern::dashed: draw_dashed(); break;
      }
    }
  }
  fill_ = -1;
  outline_ = true;
}

// Each segment by itself: dots as near the gap apart as a whole number of gaps allows, one
// at each end. As a dash pattern of dots (dashes of no length) the segment is one element
// however many dots it has; it runs on by half a step, so that the last dot falls inside it.
void PictureReader::draw_dotted() {
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    double len = length(a, b);
    if (len <= 0) {
      marks_.assign(1, a);
      canvas_.dots(marks_, pens_);
      continue;
    }
    double step = len / std::max(1.0, fp_round(len / dot_gap_));
    pattern_lengths_.assign({0, step});
    canvas_.patterned(a, beyond(a, b, step / 2), pattern_lengths_, pens_.dot, pens_);
  }
}

// Each segment by itself: the whole number of dashes nearest to the dash length, at least
// two, dashes and gaps scaled alike to fill it, the pen's round ends counted in a dash's ink;
// with a dot gap each dash is a row of dots, and the dashes stand two dot gaps apart at
// least.
void PictureReader::draw_dashed() {
  double w = pens_.line;
  double stretch = dash_stretch_ < -99 ? 0 : dash_stretch_;
  double gap = std::max(0.0, dash_ * (100 - stretch) / (100 + stretch));
  bool dotted = dash_dot_gap_ > 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Point& p = points_[i];
    const Point& q = points_[i + 1];
    double len = length(p, q);
    if (len <= 0) continue;
    double count = std::max(2.0, fp_round((len + w + gap) / (dash_ + gap)));
    double a = std::max(0.0, (len + w) * dash_ / (count * dash_ + (count - 1) * gap) - w);
    if (dotted && (len - count * a) / (count - 1) < 2 * dash_dot_gap_)
      a = dash_dot_gap_ * std::max(0.0, std::floor((len - (count - 1) * 2 * dash_dot_gap_) /
                                                       (count * dash_dot_gap_) +
                                                   0.0001));
    // From the start of a dash to the start of the next.
    double step = (len - a) / (count - 1);
    double rest = std::max(0.0, step - a);
    if (!dotted) {
      pattern_lengths_.assign({a, rest});
      canvas_.patterned(p, beyond(p, q, rest / 2), pattern_lengths_, w, pens_);
      continue;
    }
    // Each dot a dash of a hundredth of a unit: librsvg leaves out all but the first of the
    // dashes of no length in a pattern that holds several.
    double dots = a > 0 ? std::max(1.0, fp_round(a / dash_dot_gap_)) : 0;
    pattern_lengths_.clear();
    for (int d = 0; d < static_cast<int>(dots); ++d)
      pattern_lengths_.insert(pattern_lengths_.end(), {kDotDash, a / dots - kDotDash});
    pattern_lengths_.insert(pattern_lengths_.end(), {kDotDash, std::max(0.0, rest - kDotDash)});
    canvas_.patterned(p, beyond(p, q, rest / 2), pattern_lengths_, pens_.dot, pens_);
  }
}

// \put(x,y){...}: a circle, a disc, a label, or the start of a turned label.
void PictureReader::put(std::string_view& rest) {
  Point at;
  if (!point(rest, at)) return;
  if (take(rest, "{\\circle")) {
    bool disc = take(rest, "*");
    std::string_view diameter = delimited(rest, '{', '}');
    double radius = std::abs(number(diameter)) / 2;
    double r = radius + pens_.dot / 2;
    ink_.add(at.x - r, at.y - r, at.x + r, at.y + r);
    canvas_.circle(at, radius, disc, pens_);
    rest = {};
    return;
  }
  if (rest.starts_with("{\\special{rt ")) {
    turning_ = true;
    turn_at_ = at;
    rest = {};
    return;
  }
  std::string_view text = delimited(rest, '{', '}');
  set_label(text, label_);
  ink_label(at, false);
  canvas_.label(at, label_, false);
}

void PictureReader::finish() {
  if (collecting_) end_path();
}

}  // namespace vxt::svg
