#include "svg/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vxt::svg {
namespace {

constexpr double kUnitsPerPoint = 2540.0 / 72.27;

// The font families of a glyph: Latin Modern in its optical size, then CMU and any serif;
// the typewriter and math faces in their own; Japanese text in IPAex.
std::string family_of(const GlyphFont& font) {
  if (font.kanji_family == 'g')
    return "IPAexGothic, 'IPAex Gothic', IPAGothic, 'Noto Sans CJK JP', sans-serif";
  if (font.kanji_family)
    return "IPAexMincho, 'IPAex Mincho', IPAMincho, 'Noto Serif CJK JP', serif";
  const LabelFont& latin = font.latin;
  switch (latin.face) {
    case Face::typewriter:
      return "'LM Mono " + std::to_string(latin.design) + "', 'CMU Typewriter Text', monospace";
    case Face::math_italic:
    case Face::symbols: return "'Latin Modern Math', 'CMU Serif', serif";
    default: return "'LM Roman " + std::to_string(latin.design) + "', 'CMU Serif', serif";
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

void put_pen(LineWriter& out, double width) {
  out.put(" stroke-width=\"");
  put_number(out, width);
  out.put('"');
}

}  // namespace

void put_number(LineWriter& out, double v) {
  // Halves away from zero, as llround, without its call.
  auto hundredths = static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5));
  if (hundredths < 0) {
    out.put('-');
    hundredths = -hundredths;
  }
  // The digits from the last, by hand: snprintf took a fifth of the time of --svg.
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  long long whole = hundredths / 100;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  out.put(std::string_view(p, static_cast<size_t>(end - p)));
  int fraction = static_cast<int>(hundredths % 100);
  if (fraction == 0) return;
  out.put('.').put(static_cast<char>('0' + fraction / 10));
  if (fraction % 10) out.put(static_cast<char>('0' + fraction % 10));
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

void SvgCanvas::fill(const std::vector<Point>& points, double level, const Pens&) {
  int grey = static_cast<int>(std::lround(std::clamp(1 - level, 0.0, 1.0) * 255));
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", grey, grey, grey);
  out_.put("<path");
  path_data(points);
  out_.put("Z\" fill=\"").put(colour).put("\" stroke=\"none\"/>");
}

void SvgCanvas::stroke(const std::vector<Point>& points, const Pens& pens) {
  out_.put("<path");
  path_data(points);
  out_.put('"');
  put_pen(out_, pens.line);
  out_.put("/>");
}

void SvgCanvas::segments(const std::vector<Point>& ends, double width, const Pens&) {
  if (ends.empty()) return;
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
  out_.put('"');
  put_pen(out_, width);
  out_.put("/>");
}

// A dot is a stroke of no length with the pen's round ends: a disc as wide as the pen.
void SvgCanvas::dots(const std::vector<Point>& centres, const Pens& pens) {
  if (centres.empty()) return;
  out_.put("<path d=\"");
  for (const Point& c : centres) {
    out_.put('M');
    put_x(out_, c.x);
    out_.put(' ');
    put_y(out_, c.y);
    out_.put("h0");
  }
  out_.put('"');
  put_pen(out_, pens.dot);
  out_.put("/>");
}

void SvgCanvas::patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                          const Pens&) {
  out_.put("<path d=\"M");
  put_x(out_, from.x);
  out_.put(' ');
  put_y(out_, from.y);
  out_.put('L');
  put_x(out_, to.x);
  out_.put(' ');
  put_y(out_, to.y);
  out_.put('"');
  put_pen(out_, width);
  out_.put(" stroke-dasharray=\"");
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i > 0) out_.put(',');
    // Hundredths of a unit apart at most: a length is never rounded to a dot's 0 or a gap
    // of a dashed line to none.
    put_number(out_, pattern[i]);
  }
  out_.put("\"/>");
}

void SvgCanvas::circle(Point c, double radius, bool disc, const Pens& pens) {
  out_.put("<circle cx=\"");
  put_x(out_, c.x);
  out_.put("\" cy=\"");
  put_y(out_, c.y);
  out_.put("\" r=\"");
  put_number(out_, radius);
  out_.put('"');
  if (disc) out_.put(" fill=\"#000\"");
  put_pen(out_, pens.line);
  out_.put("/>");
}

// One <text> for each run of glyphs in one font, one <tspan> with its own x for each glyph
// (renderers take only the first of a list of x).
void SvgCanvas::glyph_run(const Label& label, size_t first, size_t end, Point at) {
  const GlyphFont& font = label.glyphs[first].font;
  double size = font.kanji_family ? font.kanji_points : font.latin.points;
  out_.put("<text font-family=\"").put(family_of(font)).put("\" font-size=\"");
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
