#include "text/text_tables.h"

namespace vxt {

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
