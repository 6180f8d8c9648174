#include "text/text_tables.h"

namespace vxt {

// special_chars is the three sets joined in this order; keep them in step.
static_assert(special_chars.substr(0, 8) == backslash_chars &&
              special_chars.substr(8, 4) == math_chars && special_chars.substr(12) == symbol_chars);

void init_text_tables(ConverterState& state) {
  state.kanji_font_commands =
      state.options.ascii ? &ascii_kanji_font_commands : &default_kanji_font_commands;
  for (auto& flags : state.font_declared) {
    flags.fill(1);
    flags[kBoldItalicColumn] = 0;
  }
  if (state.options.ascii) {
    state.font_declared[7][kGothicColumn] = 0;
    state.font_declared[8][kGothicColumn] = 0;
  }
}

}  // namespace vxt
