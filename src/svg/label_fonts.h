#pragma once

#include <cstdint>
#include <string_view>

#include "svg/font_metrics.h"

namespace vxt::svg {

/// The faces of a label: the text styles of the size commands, typewriter, the bold italic
/// that the picture declares, and the two math fonts that the escapes reach.
enum class Face : uint8_t { roman, bold, italic, bold_italic, typewriter, math_italic, symbols };

/// One of LaTeX's sizes as the size commands select them (\vipt ... \xxvpt).
struct LatexSize {
  std::string_view command;  // without the backslash
  double points;             // the size LaTeX sets
  int nominal;               // the converter's size, by which a stack spaces its rows
};

/// The size command `name` names, or nullptr.
const LatexSize* find_size(std::string_view name);
/// The bold italic font that the picture declares as \`name` (\FonttenBI ...): its size in
/// points, or 0 for another name.
double bold_italic_size(std::string_view name);

/// A font as LaTeX loads it: the metric file it picks for the face and size, at that size.
struct LabelFont {
  const svg_fonts::FontMetrics* metrics;
  double points;
  Face face;
  /// The metric file's design size in whole points (the optical size: 'LM Roman 12').
  int design;
};

/// The design size of the metric file `file` ("cmbx12": 12).
int design_of(std::string_view file);

/// The font LaTeX picks for `face` at `points`, by its font definitions for Computer Modern.
LabelFont pick_font(Face face, double points);

/// The Japanese font command `name` (\twelvedm, \tengt ...): its family ('m' mincho, 'g'
/// gothic) and its scale in thousandths, or family 0 for another name.
struct KanjiFont {
  char family = 0;
  int scale = 0;
};
KanjiFont find_kanji_font(std::string_view name);

/// The Unicode text of character `code` of `font`, in UTF-8 (empty where it has none).
std::string_view glyph_text(const LabelFont& font, uint8_t code);

}  // namespace vxt::svg
