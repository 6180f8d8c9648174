#pragma once

#include <string_view>
#include <vector>

#include "svg/label_fonts.h"

namespace vxt::svg {

/// The font of a placed glyph: a Latin font, or a Japanese one (kanji_family 'm' or 'g').
struct GlyphFont {
  LabelFont latin{};
  char kanji_family = 0;
  /// The Japanese font's size in points (the width of its full-width characters).
  double kanji_points = 0;
  bool operator==(const GlyphFont& other) const {
    return latin.metrics == other.latin.metrics && latin.points == other.latin.points &&
           kanji_family == other.kanji_family && kanji_points == other.kanji_points;
  }
};

/// A glyph where TeX sets it: x and y in points from the label's reference point, y up.
struct Glyph {
  GlyphFont font;
  std::string_view text;
  double x = 0;
  double y = 0;
};

/// A rule (the underscore of OT1), from (x, y), in points.
struct Rule {
  double x = 0, y = 0, width = 0, height = 0;
};

/// A label as TeX sets it: its glyphs and rules, and its box (points, y up from the baseline).
/// The glyph texts are views of the text that was set.
struct Label {
  std::vector<Glyph> glyphs;
  std::vector<Rule> rules;
  double width = 0;
  double height = 0;
  double depth = 0;
};

/// Sets the text of a \put in the picture ("\xiipt\rm Ab", "\xpt\bf \shortstack{a \\ b}",
/// "\xpt\rm \makebox(0,0)[bl]{ab}") as LaTeX with our package sets it: the fonts LaTeX picks
/// for each size, the widths, kerns and ligatures of their metric files, the spaces, the rows
/// of a stack, Japanese text in full width with the space between it and Latin text.
void set_label(std::string_view text, Label& label);

}  // namespace vxt::svg
