#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vxt {

/// Drawing command of each line style, indexed from 0; valid styles are 0 to 3.
inline constexpr std::array<std::string_view, 4> line_style_commands = {
    "\\path",
    "\\dottedline{75}",
    "\\dashline[50]{250}",
    "\\dashline[50]{250}[50]",
};

/// Fill names, indexed from 1: 1 blacken, 2 whiten, 3 shade. Entry 0 is not a
/// fill type and is never written.
inline constexpr std::array<std::string_view, 4> fill_names = {
    "",
    "blacken",
    "whiten",
    "shade",
};

/// Shade level texts, indexed from 1. Entry 0 is not a level and is never written.
inline constexpr std::array<std::string_view, 4> shade_level_texts = {
    "",
    "[0.1]",
    "[0.4]",
    "[0.7]",
};

/// The command of `style`; a style outside 0 to 3 (A takes it unchecked) is drawn as style 0.
constexpr std::string_view line_style_command(int16_t style) {
  return style >= 0 && style <= 3 ? line_style_commands[style] : line_style_commands[0];
}

/// The name of `fill_type`; O keeps it within 1 to 3, anything else reads as 1 (blacken).
constexpr std::string_view fill_name(int16_t fill_type) {
  return fill_type >= 1 && fill_type <= 3 ? fill_names[fill_type] : fill_names[1];
}

/// The text of `level`; a level outside 1 to 3 (O with 8 or more, or -1 or less) is written
/// as the nearest level, 1 or 3. The field itself keeps its value.
constexpr std::string_view shade_level_text(int16_t level) {
  return shade_level_texts[level < 1 ? 1 : level > 3 ? 3 : level];
}

}  // namespace vxt
