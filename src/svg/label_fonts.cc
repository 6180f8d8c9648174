/*
 * Fixed tables and linear searches turn the font commands of a label into a metric file, a size
 * and the Unicode text of each character code. A face and a size go through pick_font, which
 * selects a file name by size range and then finds the metrics of that name; the resulting
 * LabelFont is what glyph_text later reads to choose an encoding table. The searches for command
 * names match exactly and report an unknown name by a null pointer or a zero. Nothing here changes
 * at run time, and the views and pointers returned refer to static data, so callers may keep them.
 */
#include "svg/label_fonts.h"

#include <array>
#include <string_view>

namespace vxt::svg {
namespace {

// The points column chooses the metric file, so its values have to agree with the limits in the
// ranges below: 10.95 and 14.4 appear there as inclusive bounds.
constexpr LatexSize kSizes[] = {
    {"vipt", 6, 6},      {"viiipt", 8, 8},     {"ixpt", 9, 9},      {"xpt", 10, 10},
    {"xipt", 10.95, 11}, {"xiipt", 12, 12},    {"xivpt", 14.4, 14}, {"xviipt", 17.28, 17},
    {"xxpt", 20.74, 20}, {"xxvpt", 24.88, 25},
};

struct BoldItalic {
  std::string_view name;
  double points;
};

// cmbxti10 at the magsteps of the converter's declarations.
constexpr BoldItalic kBoldItalics[] = {
    {"FonttenBI", 10},     {"FontelvBI", 10.954451}, {"FonttwlBI", 12},       {"FontfrtnBI", 14.4},
    {"FontsvtnBI", 17.28}, {"FonttwtyBI", 20.736},   {"FonttwfvBI", 24.8832},
};

struct KanjiName {
  std::string_view name;
  KanjiFont font;
};

// Several names may share one font: tendm and tenmin both give family 'm' at 1000.
constexpr KanjiName kKanjiNames[] = {
    {"eightdm", {'m', 800}},      {"eightdg", {'g', 800}},       {"egtmin", {'m', 800}},
    {"ninedm", {'m', 900}},       {"ninedg", {'g', 900}},        {"ninmin", {'m', 900}},
    {"ningt", {'g', 900}},        {"tendm", {'m', 1000}},        {"tendg", {'g', 1000}},
    {"tenmin", {'m', 1000}},      {"tengt", {'g', 1000}},        {"elevendm", {'m', 1095}},
    {"elevendg", {'g', 1095}},    {"elvmin", {'m', 1095}},       {"elvgt", {'g', 1095}},
    {"twelvedm", {'m', 1200}},    {"twelvedg", {'g', 1200}},     {"twlmin", {'m', 1200}},
    {"twlgt", {'g', 1200}},       {"fourteendm", {'m', 1440}},   {"fourteendg", {'g', 1440}},
    {"frtnmin", {'m', 1440}},     {"frtngt", {'g', 1440}},       {"seventeendm", {'m', 1728}},
    {"seventeendg", {'g', 1728}}, {"svtnmin", {'m', 1728}},      {"svtngt", {'g', 1728}},
    {"twentydm", {'m', 2074}},    {"twentydg", {'g', 2074}},     {"twtymin", {'m', 2074}},
    {"twtygt", {'g', 2074}},      {"twentyfivedm", {'m', 2488}}, {"twentyfivedg", {'g', 2488}},
    {"twfvmin", {'m', 2488}},     {"twfvgt", {'g', 2488}},
};

// The metric file of each face by size, as LaTeX's font definitions for OT1 cmr and cmtt,
// OML cmm and OMS cmsy pick them: {up to this size, file}.
struct SizeRange {
  double up_to;
  std::string_view file;
};
// A limit above any label size, which makes the last entry of a table take everything that is
// left.
constexpr double kAny = 1e9;
constexpr SizeRange kRoman[] = {{6, "cmr6"},      {8, "cmr8"},     {9, "cmr9"},
                                {10.95, "cmr10"}, {14.4, "cmr12"}, {kAny, "cmr17"}};
constexpr SizeRange kBold[] = {
    {6, "cmbx6"}, {8, "cmbx8"}, {9, "cmbx9"}, {10.95, "cmbx10"}, {kAny, "cmbx12"}};
// The smallest file here is cmti7, so a 6 pt italic is cmti7 scaled down; typewriter likewise
// starts at cmtt8.
constexpr SizeRange kItalic[] = {
    {7, "cmti7"}, {8, "cmti8"}, {9, "cmti9"}, {10.95, "cmti10"}, {kAny, "cmti12"}};
constexpr SizeRange kBoldItalic[] = {{kAny, "cmbxti10"}};
constexpr SizeRange kTypewriter[] = {
    {8, "cmtt8"}, {9, "cmtt9"}, {10.95, "cmtt10"}, {kAny, "cmtt12"}};
constexpr SizeRange kMathItalic[] = {
    {6, "cmmi6"}, {8, "cmmi8"}, {9, "cmmi9"}, {10.95, "cmmi10"}, {kAny, "cmmi12"}};
constexpr SizeRange kSymbols[] = {{6, "cmsy6"}, {8, "cmsy8"}, {9, "cmsy9"}, {kAny, "cmsy10"}};

// The first range that reaches the size wins, so the entries must be in ascending order. Roman at
// 14.4 passes 10.95 and stops at cmr12, while 17.28 goes on to cmr17. The small tolerance keeps a
// size that equals a limit in its range despite rounding.
template <size_t N>
std::string_view file_for(const SizeRange (&ranges)[N], double points) {
  for (const SizeRange& range : ranges)
    if (points <= range.up_to + 1e-6) return range.file;
  return ranges[N - 1].file;
}

std::string_view metric_file(Face face, double points) {
  switch (face) {
    case Face::roman: return file_for(kRoman, points);
    case Face::bold: return file_for(kBold, points);
    case Face::italic: return file_for(kItalic, points);
    case Face::bold_italic: return file_for(kBoldItalic, points);
    case Face::typewriter: return file_for(kTypewriter, points);
    case Face::math_italic: return file_for(kMathItalic, points);
    case Face::symbols: return file_for(kSymbols, points);
  }
  // Each face returns in the switch, so only a value outside the enumeration gets here.
  return "cmr10";
}

// A name that is not in the table yields the first font, so the reference is valid for pick_font
// to take its address.
const svg_fonts::FontMetrics& metrics_of(std::string_view file) {
  for (const svg_fonts::FontMetrics& font : svg_fonts::kFonts)
    if (file == font.name) return font;
  return svg_fonts::kFonts[0];
}

// OT1's text fonts differ from ASCII in these places (the ligatures included).
struct Place {
  uint8_t code;
  std::string_view text;
};
constexpr Place kOt1Places[] = {
    {0x0B, "\uFB00"}, {0x0C, "\uFB01"}, {0x0D, "\uFB02"}, {0x0E, "\uFB03"}, {0x0F, "\uFB04"},
    {0x10, "\u0131"}, {0x22, "\u201D"}, {0x27, "\u2019"}, {0x3C, "\u00A1"}, {0x3E, "\u00BF"},
    {0x5C, "\u201C"}, {0x5F, "\u02D9"}, {0x60, "\u2018"}, {0x7B, "\u2013"}, {0x7C, "\u2014"},
    {0x7D, "\u02DD"}, {0x7E, "\u02DC"}, {0x7F, "\u00A8"},
};
// Unlike OT1, the two math tables are complete in themselves: a code they lack has no text, even
// if it is printable ASCII.
constexpr Place kMathPlaces[] = {
    {0x3C, "<"},
    {0x3E, ">"},
    {0x5E, "\u2323"},
    {0x5F, "\u2322"},
};
constexpr Place kSymbolPlaces[] = {
    {0x00, "\u2212"},
    {0x66, "{"},
    {0x67, "}"},
    {0x6A, "|"},
};

// The printable ASCII characters, each as a text of its own.
constexpr std::array<char, 128> kAscii = [] {
  std::array<char, 128> all{};
  for (int c = 0; c < 128; ++c) all[c] = static_cast<char>(c);
  return all;
}();

// An empty view means that the code is not listed; no entry has an empty text, so the two cases
// can't be confused.
template <size_t N>
std::string_view look_up(const Place (&places)[N], uint8_t code) {
  for (const Place& place : places)
    if (place.code == code) return place.text;
  return {};
}

}  // namespace

// Digits accumulate from left to right: "cmbxti10" gives 1, then 1 * 10 + 0 = 10. A name without
// digits gives 0.
int design_of(std::string_view file) {
  int design = 0;
  for (char c : file)
    if (c >= '0' && c <= '9') design = design * 10 + (c - '0');
  return design;
}

const LatexSize* find_size(std::string_view name) {
  for (const LatexSize& size : kSizes)
    if (size.command == name) return &size;
  return nullptr;
}

double bold_italic_size(std::string_view name) {
  for (const BoldItalic& font : kBoldItalics)
    if (font.name == name) return font.points;
  return 0;
}

// The design size comes from the file chosen, not from the size asked for: roman at 10.95 loads
// cmr10, with points 10.95 and design 10.
LabelFont pick_font(Face face, double points) {
  std::string_view file = metric_file(face, points);
  return {&metrics_of(file), points, face, design_of(file)};
}

KanjiFont find_kanji_font(std::string_view name) {
  for (const KanjiName& known : kKanjiNames)
    if (known.name == name) return known.font;
  return {};
}

std::string_view glyph_text(const LabelFont& font, uint8_t code) {
  // This also guards the index into kAscii, which has 128 entries.
  if (code >= 128) return {};
  std::string_view special;
  switch (font.face) {
    // Typewriter skips the OT1 table, so 0x5C stays a backslash where the other text faces give a
    // left double quotation mark.
    case Face::typewriter: break;
    case Face::math_italic: return look_up(kMathPlaces, code);
    case Face::symbols: return look_up(kSymbolPlaces, code);
    default: special = look_up(kOt1Places, code);
  }
  // The special places come before the control-code test because some lie in its range: the
  // ligatures at 0x0B to 0x0F and the dieresis at 0x7F would otherwise come out empty.
  if (!special.empty()) return special;
  if (code < 32 || code == 127) return {};
  // The view is one character long with no terminator after it, and points into the static array,
  // not at the parameter, so it outlives the call.
  return {&kAscii[code], 1};
}

}  // namespace vxt::svg
