/*
 * Turns a font record into the LaTeX command that later strings put before their text. handle_font
 * scales the size and stores direction, style and family; select_font then reads these to set
 * size_index, build font_command and write a font declaration at its first use.
 */
#include "text/fonts.h"

#include <cmath>
#include <string_view>

#include "text/metrics.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// 0.9 as the single 0.8999999761581421.
constexpr uint32_t kSizeRoundingBits = 0x3F666666;

constexpr int16_t kMincho = 2;
constexpr int16_t kGothic = 3;
constexpr int16_t kBoldItalic = 3;

// Searches from the largest size down, so 13 gives the index of 12 points; anything below the
// smallest, negatives included, gives 0.
int16_t snapped_size_index(int16_t requested) {
  for (int16_t n = kSizes - 1; n >= 1; --n)
    if (point_sizes[n] <= requested) return n;
  return 0;
}

void declare_once(ConverterState& state, int index, int column, std::string_view line) {
  if (state.font_declared[index][column] != 0) return;
  state.work->line(line);
  state.font_declared[index][column] = 1;
}

void declare_gothic(ConverterState& state) {
  if (state.font_family != kGothic || !state.options.ascii) return;
  if (state.size_index == 7)
    declare_once(state, 7, kGothicColumn, gothic_twenty_declaration);
  else if (state.size_index == 8)
    declare_once(state, 8, kGothicColumn, gothic_twenty_five_declaration);
}

void declare_bold_italic(ConverterState& state) {
  if (state.font_style != kBoldItalic) return;
  if (state.font_declared[state.size_index][kBoldItalicColumn] != 0) return;
  const BoldItalicDeclaration& declaration = bold_italic_declarations[state.size_index];
  state.work->line(declaration.line);
  // One declaration can serve several sizes, so its whole range is marked; otherwise the next size
  // in it would write the same line again.
  for (int index = declaration.first_index; index <= declaration.last_index; ++index)
    state.font_declared[index][kBoldItalicColumn] = 1;
}

}  // namespace

void handle_font(ConverterState& state) {
  const auto& params = state.record.params;
  // Adding 0.9 before the floor rounds most fractions up: 19 at scale 0.5 is 9.5, then 10.4, then
  // 10.
  double requested = static_cast<double>(params[3]) * static_cast<double>(state.options.scale) +
                     static_cast<double>(single_from_bits(kSizeRoundingBits));
  // Converted before any font field changes, so an overflow leaves the earlier font in place.
  int16_t size = real_to_int16(std::floor(requested));
  state.vertical_font = params[6] == 1;
  state.font_style = params[2];
  state.font_family = params[1];
  select_font(state, size);
  ++state.line_tally;
}

void select_font(ConverterState& state, int16_t requested) {
  // Must come first, as the tables and both declaration steps are indexed by size_index.
  state.size_index = snapped_size_index(requested);
  state.font_command = font_commands[style_row(state.font_style)][state.size_index];
  if (state.font_family == kMincho || state.font_family == kGothic) {
    const KanjiFontTable& kanji = *state.kanji_font_commands;
    state.font_command += kanji[state.font_family - kMincho][state.size_index];
  }
  declare_gothic(state);
  declare_bold_italic(state);
}

}  // namespace vxt
