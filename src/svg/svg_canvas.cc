#include "svg/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vxt::svg {
namespace {

constexpr double kUnitsPerPoint = 2540.0 / 72.27;

// The font families of a glyph: Latin Modern in its optical size, then CMU and any serif;
// the typewriter and math faces in their own; Japanese text in IPAex.
void put_family(LineWriter& out, const GlyphFont& font) {
  if (font.kanji_family == 'g') {
    out.put("IPAexGothic, 'IPAex Gothic', IPAGothic, 'Noto Sans CJK JP', sans-serif");
    return;
  }
  if (font.kanji_family) {
    out.put("IPAexMincho, 'IPAex Mincho', IPAMincho, 'Noto Serif CJK JP', serif");
    return;
  }
  const LabelFont& latin = font.latin;
  switch (latin.face) {
    case Face::typewriter:
      out.put("'LM Mono ").put_int(static_cast<int16_t>(latin.design));
      out.put("', 'CMU Typewriter Text', monospace");
      return;
    case Face::math_italic:
    case Face::symbols: out.put("'Latin Modern Math', 'CMU Serif', serif"); return;
    default:
      out.put("'LM Roman ").put_int(static_cast<int16_t>(latin.design));
      out.put("', 'CMU Serif', serif");
  }
}

size_t utf8_length(const unsigned char* p, size_t left) {
  unsigned char c = p[0];
  size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5 || n == 0 || n > left) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && p[1] < 0xA0) return 0;
  if (c == 0xED && p[1] >= 0xA0) return 0;
  if (c == 0xF0 && p[1] < 0x90) return 0;
  if (c == 0xF4 && p[1] >= 0x90) return 0;
  return n;
}

void put_x(LineWriter& out, double x) { put_number(out, x); }
void put_y(LineWriter& out, double y) { put_number(out, -y); }

}  // namespace

size_t write_number(char* out, double v) {
  // Halves away from zero. Past any picture's numbers the value is held at a bound, so that
  // its conversion to an integer is defined.
  double scaled = v * 100;
  if (!(std::fabs(scaled) < 1e15)) scaled = scaled > 0 ? 1e15 : scaled < 0 ? -1e15 : 0;
  auto hundredths = static_cast<long long>(scaled + (scaled < 0 ? -0.5 : 0.5));
  char* p = out;
  if (hundredths < 0) {
    *p++ = '-';
    hundredths = -hundredths;
  }
  long long whole = hundredths / 100;
  int fraction = static_cast<int>(hundredths % 100);
  // A number below 1 starts at its point, as SVG allows: ".5".
  if (whole >= 100000)
    p = std::to_chars(p, out + kNumberMax, whole).ptr;
  else if (whole != 0 || fraction == 0)
    p += write_int(p, static_cast<int>(whole));
  if (fraction != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) *p++ = static_cast<char>('0' + fraction % 10);
  }
  return static_cast<size_t>(p - out);
}

// Written in place, the whole part by write_int. Gain: 12 % of the samples of --svg for both
// functions (perf, 100 MB mixed drawing), against 15 % for the digits written one by one
// through the line writer (the plain form in the test).
void put_number(LineWriter& out, double v) {
  out.put_written(kNumberMax, [v](char* at) { return write_number(at, v); });
}

void put_xml_text(LineWriter& out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    unsigned char c = *p;
    if (c < 0x80) {
      if (c == '&')
        out.put("&amp;");
      else if (c == '<')
        out.put("&lt;");
      else if (c == '>')
        out.put("&gt;");
      else if (c == '"')
        out.put("&quot;");
      else if (c >= 0x20 && c != 0x7F)
        out.put(static_cast<char>(c));
      ++p;
      --left;
      continue;
    }
    size_t n = utf8_length(p, left);
    if (n == 0) {
      out.put("\uFFFD");
      n = 1;
    } else {
      out.put(std::string_view(reinterpret_cast<const char*>(p), n));
    }
    p += n;
    left -= n;
  }
}

void SvgCanvas::path_data(const std::vector<Point>& points) {
  out_.put(" d=\"");
  for (size_t i = 0; i < points.size(); ++i) {
    out_.put(i == 0 ? 'M' : 'L');
    put_x(out_, points[i].x);
    out_.put(' ');
    put_y(out_, points[i].y);
  }
}

// The pen's width for the strokes after it: a group of its own for each run of strokes of one
// width, which they inherit, so that no stroke needs to say it.
void SvgCanvas::pen(double width) {
  long long key = std::llround(width * 100);
  if (key == pen_) return;
  if (pen_ >= 0) out_.put("</g>");
  out_.put("<g stroke-width=\"");
  put_number(out_, width);
  out_.put("\">");
  pen_ = key;
}

void SvgCanvas::close() {
  if (pen_ >= 0) out_.put("</g>");
  pen_ = -1;
}

void SvgCanvas::fill(const std::vector<Point>& points, double level, const Pens&) {
  int grey = static_cast<int>(std::lround(std::clamp(1 - level, 0.0, 1.0) * 255));
  constexpr char kHex[] = "0123456789abcdef";
  const char pair[] = {kHex[grey >> 4], kHex[grey & 15]};
  out_.put("<path");
  path_data(points);
  out_.put("Z\" fill=\"#");
  for (int i = 0; i < 3; ++i) out_.put(std::string_view(pair, 2));
  out_.put("\" stroke=\"none\"/>");
}

void SvgCanvas::stroke(const std::vector<Point>& points, const Pens& pens) {
  pen(pens.line);
  out_.put("<path");
  path_data(points);
  out_.put("\"/>");
}

void SvgCanvas::segments(const std::vector<Point>& ends, double width, const Pens&) {
  if (ends.empty()) return;
  pen(width);
  out_.put("<path d=\"");
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    out_.put('M');
    put_x(out_, ends[i].x);
    out_.put(' ');
    put_y(out_, ends[i].y);
    out_.put('L');
    put_x(out_, ends[i + 1].x);
    out_.put(' ');
    put_y(out_, ends[i + 1].y);
  }
  out_.put("\"/>");
}

// A dot is a stroke of no length with the pen's round ends: a disc as wide as the pen.
void SvgCanvas::dots(const std::vector<Point>& centres, const Pens& pens) {
  if (centres.empty()) return;
  pen(pens.dot);
  out_.put("<path d=\"");
  for (const Point& c : centres) {
    out_.put('M');
    put_x(out_, c.x);
    out_.put(' ');
    put_y(out_, c.y);
    out_.put("h0");
  }
  out_.put("\"/>");
}

void SvgCanvas::patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                          const Pens&) {
  pen(width);
  out_.put("<path d=\"M");
  put_x(out_, from.x);
  out_.put(' ');
  put_y(out_, from.y);
  out_.put('L');
  put_x(out_, to.x);
  out_.put(' ');
  put_y(out_, to.y);
  out_.put("\" stroke-dasharray=\"");
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i > 0) out_.put(',');
    // Hundredths of a unit apart at most: a length is never rounded to a dot's 0 or a gap
    // of a dashed line to none.
    put_number(out_, pattern[i]);
  }
  out_.put("\"/>");
}

void SvgCanvas::circle(Point c, double radius, bool disc, const Pens& pens) {
  pen(pens.line);
  out_.put("<circle cx=\"");
  put_x(out_, c.x);
  out_.put("\" cy=\"");
  put_y(out_, c.y);
  out_.put("\" r=\"");
  put_number(out_, radius);
  out_.put('"');
  if (disc) out_.put(" fill=\"#000\"");
  out_.put("/>");
}

// One <text> for each run of glyphs in one font, one <tspan> with its own x for each glyph
// (renderers take only the first of a list of x).
void SvgCanvas::glyph_run(const Label& label, size_t first, size_t end, Point at) {
  const GlyphFont& font = label.glyphs[first].font;
  double size = font.kanji_family ? font.kanji_points : font.latin.points;
  out_.put("<text font-family=\"");
  put_family(out_, font);
  out_.put("\" font-size=\"");
  put_number(out_, size * kUnitsPerPoint);
  out_.put('"');
  if (!font.kanji_family) {
    Face face = font.latin.face;
    if (face == Face::bold || face == Face::bold_italic) out_.put(" font-weight=\"bold\"");
    if (face == Face::italic || face == Face::bold_italic) out_.put(" font-style=\"italic\"");
  }
  double y = label.glyphs[first].y;
  out_.put(" fill=\"#000\" stroke=\"none\" y=\"");
  put_y(out_, at.y + y * kUnitsPerPoint);
  out_.put("\">");
  for (size_t g = first; g < end; ++g) {
    const Glyph& glyph = label.glyphs[g];
    out_.put("<tspan x=\"");
    put_x(out_, at.x + glyph.x * kUnitsPerPoint);
    if (glyph.y != y) {
      out_.put("\" y=\"");
      put_y(out_, at.y + glyph.y * kUnitsPerPoint);
      y = glyph.y;
    }
    out_.put("\">");
    put_xml_text(out_, glyph.text);
    out_.put("</tspan>");
  }
  out_.put("</text>");
}

void SvgCanvas::label(Point at, const Label& label, bool turned) {
  if (label.glyphs.empty() && label.rules.empty()) return;
  if (turned) {
    out_.put("<g transform=\"rotate(-90 ");
    put_x(out_, at.x);
    out_.put(' ');
    put_y(out_, at.y);
    out_.put(")\">");
  }
  for (size_t first = 0; first < label.glyphs.size();) {
    size_t end = first + 1;
    while (end < label.glyphs.size() && label.glyphs[end].font == label.glyphs[first].font) ++end;
    glyph_run(label, first, end, at);
    first = end;
  }
  for (const Rule& rule : label.rules) {
    out_.put("<rect x=\"");
    put_x(out_, at.x + rule.x * kUnitsPerPoint);
    out_.put("\" y=\"");
    put_y(out_, at.y + (rule.y + rule.height) * kUnitsPerPoint);
    out_.put("\" width=\"");
    put_number(out_, rule.width * kUnitsPerPoint);
    out_.put("\" height=\"");
    put_number(out_, rule.height * kUnitsPerPoint);
    out_.put("\" fill=\"#000\" stroke=\"none\"/>");
  }
  if (turned) out_.put("</g>");
}

}  // namespace vxt::svg
