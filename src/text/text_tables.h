#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Number of text sizes.
inline constexpr int kSizes = 9;

/// Size in points by size index.
inline constexpr std::array<int16_t, kSizes> point_sizes = {8, 9, 10, 11, 12, 14, 17, 20, 25};

/// Size-and-style commands by font style (roman, bold, italic, bold italic) and size index.
inline constexpr std::array<std::array<std::string_view, kSizes>, 4> font_commands = {{
    {"\\viiipt\\rm", "\\ixpt\\rm", "\\xpt\\rm", "\\xipt\\rm", "\\xiipt\\rm", "\\xivpt\\rm",
     "\\xviipt\\rm", "\\xxpt\\rm", "\\xxvpt\\rm"},
    {"\\viiipt\\bf", "\\ixpt\\bf", "\\xpt\\bf", "\\xipt\\bf", "\\xiipt\\bf", "\\xivpt\\bf",
     "\\xviipt\\bf", "\\xxpt\\bf", "\\xxvpt\\bf"},
    {"\\viiipt\\it", "\\ixpt\\it", "\\xpt\\it", "\\xipt\\it", "\\xiipt\\it", "\\xivpt\\it",
     "\\xviipt\\it", "\\xxpt\\it", "\\xxvpt\\it"},
    {"\\viiipt\\it", "\\ixpt\\it", "\\xpt\\FonttenBI", "\\xipt\\FontelvBI", "\\xiipt\\FonttwlBI",
     "\\xivpt\\FontfrtnBI", "\\xviipt\\FontsvtnBI", "\\xxpt\\FonttwtyBI", "\\xxvpt\\FonttwfvBI"},
}};

/// Japanese font commands of the default set, mincho then gothic.
inline constexpr KanjiFontTable default_kanji_font_commands = {{
    {"\\eightdm", "\\ninedm", "\\tendm", "\\elevendm", "\\twelvedm", "\\fourteendm",
     "\\seventeendm", "\\twentydm", "\\twentyfivedm"},
    {"\\eightdg", "\\ninedg", "\\tendg", "\\elevendg", "\\twelvedg", "\\fourteendg",
     "\\seventeendg", "\\twentydg", "\\twentyfivedg"},
}};

/// Japanese font commands of the -ASCII set; it has no gothic command of its own at 8 points.
inline constexpr KanjiFontTable ascii_kanji_font_commands = {{
    {"\\egtmin", "\\ninmin", "\\tenmin", "\\elvmin", "\\twlmin", "\\frtnmin", "\\svtnmin",
     "\\twtymin", "\\twfvmin"},
    {"\\egtmin", "\\ningt", "\\tengt", "\\elvgt", "\\twlgt", "\\frtngt", "\\svtngt", "\\twtygt",
     "\\twfvgt"},
}};

/// Index of the K-string entry in `height_factor_bits`.
inline constexpr int kKanjiHeight = 4;

/// Bits of the single height factors (line height / point size) of styles 0..3 and K strings.
inline constexpr std::array<uint32_t, 5> height_factor_bits = {0x3F2EEEB7, 0x3F2FA4E8, 0x3F2EEEB7,
                                                               0x3F2FA4E8, 0x3F455864};

/// Width of every byte of a K string, in thousandths of the point size.
inline constexpr int16_t kanji_char_width = 915;

/// Characters written with a backslash in front (the backslash itself in its own way).
inline constexpr std::string_view backslash_chars = "#$%&\\_{}";
/// Characters written in math mode.
inline constexpr std::string_view math_chars = "<>-|";
/// Characters written as typewriter symbols by octal code.
inline constexpr std::string_view symbol_chars = "^~";
/// All characters that need escaping: the three sets above, in this order.
inline constexpr std::string_view special_chars = "#$%&\\_{}<>-|^~";
/// is_special_char_table[b]: whether byte b is one of special_chars.
inline constexpr auto is_special_char_table = [] {
  std::array<bool, 256> table{};
  for (char c : special_chars) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
/// is_tex_special_table[b]: whether byte b is one of backslash_chars or symbol_chars, TeX's own
/// special characters.
inline constexpr auto is_tex_special_table = [] {
  std::array<bool, 256> table{};
  for (char c : backslash_chars) table[static_cast<unsigned char>(c)] = true;
  for (char c : symbol_chars) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

/// Whether `c` is one of special_chars.
inline bool is_special_char(char c) { return is_special_char_table[static_cast<unsigned char>(c)]; }
/// Whether `c` is one of TeX's own special characters (special_chars less those that are only
/// set otherwise): # $ % & \ _ { } ^ ~.
inline bool is_tex_special(char c) { return is_tex_special_table[static_cast<unsigned char>(c)]; }

/// A bold-italic declaration line and the size indexes whose flags it sets.
struct BoldItalicDeclaration {
  /// The line written.
  std::string_view line;
  /// First size index whose flag it sets.
  int first_index;
  /// Last size index whose flag it sets.
  int last_index;
};

/// Bold-italic declaration line by size index; the one font of 8 to 10 points covers all three.
inline constexpr std::array<BoldItalicDeclaration, kSizes> bold_italic_declarations = {{
    {"\\font\\FonttenBI=cmbxti10\\relax", 0, 2},
    {"\\font\\FonttenBI=cmbxti10\\relax", 0, 2},
    {"\\font\\FonttenBI=cmbxti10\\relax", 0, 2},
    {"\\font\\FontelvBI=cmbxti10 scaled \\magstephalf\\relax", 3, 3},
    {"\\font\\FonttwlBI=cmbxti10 scaled \\magstep1\\relax", 4, 4},
    {"\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax", 5, 5},
    {"\\font\\FontsvtnBI=cmbxti10 scaled \\magstep3\\relax", 6, 6},
    {"\\font\\FonttwtyBI=cmbxti10 scaled \\magstep4\\relax", 7, 7},
    {"\\font\\FonttwfvBI=cmbxti10 scaled \\magstep5\\relax", 8, 8},
}};

/// Declaration of the -ASCII gothic font at 20 points.
inline constexpr std::string_view gothic_twenty_declaration =
    "\\font\\twtygt=goth10 scaled \\magstep4\\relax";
/// Declaration of the -ASCII gothic font at 25 points.
inline constexpr std::string_view gothic_twenty_five_declaration =
    "\\font\\twfvgt=goth10 scaled \\magstep5\\relax";

/// font_declared columns: style s is column s + 1, then mincho and gothic.
inline constexpr int kBoldItalicColumn = 4;
/// font_declared column of the gothic family.
inline constexpr int kGothicColumn = 6;

/// Picks the Japanese command set and sets the declaration flags from the final options.
void init_text_tables(ConverterState& state);

}  // namespace vxt
