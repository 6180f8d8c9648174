#include "svg/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace vxt::svg {
namespace {

constexpr double kUnitsPerPoint = 2540.0 / 72.27;

// The font families of a glyph: Latin Modern in its optical size, then CMU and any serif;
// the typewriter and math faces in their own; Japanese text in IPAex.
// A font's family is a class of the stylesheet: 'r' and its design size for Latin Modern
// Roman, 't' for its typewriter face, 'm' for its math, 'g' and 'j' for the Japanese gothic
// and mincho; 'b' and 'i' add bold and italic.
enum class Family : char { roman = 'r', typewriter = 't', math = 'm', gothic = 'g', mincho = 'j' };

Family family_of(Face face) {
  switch (face) {
    case Face::typewriter: return Family::typewriter;
    case Face::math_italic:
    case Face::symbols: return Family::math;
    default: return Family::roman;
  }
}

// The stylesheet's family names: Latin Modern in its optical size, then CMU and any serif;
// the typewriter and math faces in their own; Japanese text in IPAex.
void put_family(LineWriter& out, Family family, int design) {
  switch (family) {
    case Family::gothic:
      out.put("IPAexGothic, 'IPAex Gothic', IPAGothic, 'Noto Sans CJK JP', sans-serif");
      return;
    case Family::mincho:
      out.put("IPAexMincho, 'IPAex Mincho', IPAMincho, 'Noto Serif CJK JP', serif");
      return;
    case Family::typewriter:
      out.put("'LM Mono ").put_int(static_cast<int16_t>(design));
      out.put("', 'CMU Typewriter Text', monospace");
      return;
    case Family::math: out.put("'Latin Modern Math', 'CMU Serif', serif"); return;
    case Family::roman:
      out.put("'LM Roman ").put_int(static_cast<int16_t>(design));
      out.put("', 'CMU Serif', serif");
  }
}

void put_class(LineWriter& out, Family family, int design) {
  out.put(static_cast<char>(family));
  if (family == Family::roman || family == Family::typewriter)
    out.put_int(static_cast<int16_t>(design));
}

void put_class_rule(LineWriter& out, Family family, int design) {
  out.put('.');
  put_class(out, family, design);
  out.put("{font-family:");
  put_family(out, family, design);
  out.line("}");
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
  // A whole value, as most of a picture's coordinates are, is written as the integer it is.
  // Gain: 0.99x the instructions of --svg against every number rounded to hundredths
  // (callgrind, 10 MB mixed drawing, the same SVG).
  if (std::fabs(v) < 2e7) {
    auto whole = static_cast<int32_t>(v);
    if (whole == v) return write_int(out, whole);
  }
  // Halves away from zero. Past any picture's numbers the value is held at a bound, so that
  // its conversion to an integer is defined.
  double scaled = v * 100;
  if (!(std::fabs(scaled) < 2e9)) scaled = scaled > 0 ? 2e9 : scaled < 0 ? -2e9 : 0;
  auto hundredths = static_cast<int32_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
  // In 32 bits, whose division by 100 is a multiplication.
  uint32_t magnitude =
      hundredths < 0 ? 0U - static_cast<uint32_t>(hundredths) : static_cast<uint32_t>(hundredths);
  char* p = out;
  *p = '-';
  p += hundredths < 0 ? 1 : 0;
  uint32_t whole = magnitude / 100;
  uint32_t fraction = magnitude % 100;
  // A number below 1 starts at its point, as SVG allows: ".5".
  if (whole != 0 || fraction == 0) p += write_int(p, static_cast<int>(whole));
  if (fraction != 0) {
    uint16_t digits = detail::kDigitPairs[fraction];
    p[0] = '.';
    p[1] = static_cast<char>(digits & 0xFF);
    p[2] = static_cast<char>(digits >> 8);
    p += fraction % 10 != 0 ? 3 : 2;
  }
  return static_cast<size_t>(p - out);
}

// Written in place, the whole part by write_int. Gain: 12 % of the samples of --svg for both
// functions (perf, 100 MB mixed drawing), against 15 % for the digits written one by one
// through the line writer (the plain form in the test); in 32 bits, 0.86x the instructions of
// the same in 64 bits (callgrind, 10 MB mixed drawing).
void put_number(LineWriter& out, double v) {
  out.put_written(kNumberMax, [v](char* at) { return write_number(at, v); });
}

void write_stylesheet(LineWriter& out) {
  out.line("<defs><style type=\"text/css\">");
  out.line("text{fill:#000;stroke:none}");
  out.line(".b{font-weight:bold}");
  out.line(".i{font-style:italic}");
  // A class for each family and design size that a label's font may have: those of the
  // metric files, each once.
  auto family_of_file = [](std::string_view name) {
    if (name.starts_with("cmtt")) return Family::typewriter;
    if (name.starts_with("cmmi") || name.starts_with("cmsy")) return Family::math;
    return Family::roman;
  };
  const auto& fonts = svg_fonts::kFonts;
  for (size_t i = 0; i < std::size(fonts); ++i) {
    Family family = family_of_file(fonts[i].name);
    int design = family == Family::math ? 0 : design_of(fonts[i].name);
    bool seen = false;
    for (size_t k = 0; k < i && !seen; ++k)
      seen = family_of_file(fonts[k].name) == family &&
             (family == Family::math || design_of(fonts[k].name) == design);
    if (!seen) put_class_rule(out, family, design);
  }
  put_class_rule(out, Family::gothic, 0);
  put_class_rule(out, Family::mincho, 0);
  out.line("</style></defs>");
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
  // Hundredths of a unit apart at most: a length is never rounded to a dot's 0 or a gap of a
  // dashed line to none. A dash and its gap that repeat the pair before, as the dots of a
  // dash do, are copied as its text. Gain: 0.98x the instructions of --svg with every length
  // written (callgrind, 10 MB mixed drawing, the same SVG).
  char pair[2 * kNumberMax + 2] = {','};
  size_t pair_size = 0;
  for (size_t i = 0; i < pattern.size(); i += 2) {
    bool last = i + 1 == pattern.size();
    if (i < 2 || last || pattern[i] != pattern[i - 2] || pattern[i + 1] != pattern[i - 1]) {
      pair_size = 1 + write_number(pair + 1, pattern[i]);
      if (!last) {
        pair[pair_size++] = ',';
        pair_size += write_number(pair + pair_size, pattern[i + 1]);
      }
    }
    size_t skip = i == 0 ? 1 : 0;
    out_.put(std::string_view(pair + skip, pair_size - skip));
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
  out_.put("<text class=\"");
  if (font.kanji_family) {
    put_class(out_, font.kanji_family == 'g' ? Family::gothic : Family::mincho, 0);
  } else {
    put_class(out_, family_of(font.latin.face), font.latin.design);
    Face face = font.latin.face;
    if (face == Face::bold || face == Face::bold_italic) out_.put(" b");
    if (face == Face::italic || face == Face::bold_italic) out_.put(" i");
  }
  out_.put("\" font-size=\"");
  put_number(out_, size * kUnitsPerPoint);
  double y = label.glyphs[first].y;
  out_.put("\" y=\"");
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
