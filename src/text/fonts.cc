#include "text/fonts.h"

#include <array>
#include <cmath>
#include <string_view>

#include "text/metrics.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// 0.9 as the single 0.8999999761581421.
constexpr uint32_t kSizeRoundingBits = 0x3F666666;

/// A bold-italic declaration line and the size indexes whose flags it sets.
struct BoldItalicDeclaration {
  std::string_view line;
  int first_index;
  int last_index;
};

// One font serves 8, 9 and 10 points, so its declaration covers all three.
constexpr std::array<BoldItalicDeclaration, kSizes> kBoldItalicDeclarations = {{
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

constexpr std::string_view kGothicTwentyDeclaration =
    "\\font\\twtygt=goth10 scaled \\magstep4\\relax";
constexpr std::string_view kGothicTwentyFiveDeclaration =
    "\\font\\twfvgt=goth10 scaled \\magstep5\\relax";

constexpr int16_t kMincho = 2;
constexpr int16_t kGothic = 3;
constexpr int16_t kBoldItalic = 3;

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
    declare_once(state, 7, kGothicColumn, kGothicTwentyDeclaration);
  else if (state.size_index == 8)
    declare_once(state, 8, kGothicColumn, kGothicTwentyFiveDeclaration);
}

void declare_bold_italic(ConverterState& state) {
  if (state.font_style != kBoldItalic) return;
  if (state.font_declared[state.size_index][kBoldItalicColumn] != 0) return;
  const BoldItalicDeclaration& declaration = kBoldItalicDeclarations[state.size_index];
  state.work->line(declaration.line);
  for (int index = declaration.first_index; index <= declaration.last_index; ++index)
    state.font_declared[index][kBoldItalicColumn] = 1;
}

}  // namespace

void handle_font(ConverterState& state) {
  const auto& params = state.record.params;
  double requested = static_cast<double>(params[3]) * static_cast<double>(state.options.scale) +
                     static_cast<double>(single_from_bits(kSizeRoundingBits));
  int16_t size = real_to_int16(std::floor(requested));
  state.vertical_font = params[6] == 1;
  state.font_style = params[2];
  state.font_family = params[1];
  select_font(state, size);
  ++state.line_tally;
}

void select_font(ConverterState& state, int16_t requested) {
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
