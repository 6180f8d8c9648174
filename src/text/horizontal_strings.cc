/*
 * Sets a string record at the pen: a marker line, then one \put line for horizontal text, or the
 * rotated or stacked form when the current font is vertical.
 */
#include "text/horizontal_strings.h"

#include <cmath>

#include "text/characters.h"
#include "text/metrics.h"
#include "text/string_checks.h"
#include "text/vertical_strings.h"

namespace vxt {
namespace {

void write_horizontal(ConverterState& state, StringKind kind) {
  int16_t x = written_x(state, state.pen_x);
  int16_t y = written_y(state, state.pen_y);
  begin_put(state, x, y);
  state.work->put("{{").put(state.font_command).put(' ');
  note_point(state, x, y);
  write_characters(state, kind, PenDirection::along_x);
  state.work->put("}}").end_line();
  double height = std::floor(char_height(state, string_height_index(state, kind)));
  // write_characters has advanced pen_x by now, so this is the string's far corner; y 100 and
  // height 12.7 give 112.
  note_point(state, written_x(state, state.pen_x), real_to_int16(y + height));
}

}  // namespace

void handle_string(ConverterState& state, StringKind kind) {
  state.work->line("% string");
  check_string_bytes(state, kind);
  if (!state.vertical_font)
    write_horizontal(state, kind);
  else if (!state.options.norotate)
    write_rotated(state, kind);
  else
    write_stacked(state, kind);
  state.line_tally += 2;
}

}  // namespace vxt
