#include "draw/state_records.h"

#include <cmath>

#include "draw/arrows.h"
#include "draw/drawing_tables.h"

namespace vxt {

// V, N and M convert their parameters aside: `params` keeps the metafile values.

void handle_origin(ConverterState& state) {
  state.origin_x = converted_param(state, 1);
  state.origin_y = converted_param(state, 2);
}

void handle_move_by(ConverterState& state) {
  // Each displacement is rounded by itself before it is added.
  state.pen_x = add16(state.pen_x, converted_param(state, 1));
  state.pen_y = add16(state.pen_y, converted_param(state, 2));
}

void handle_move_to(ConverterState& state) {
  state.pen_x = converted_param(state, 1);
  state.pen_y = converted_param(state, 2);
  if (arrow_mode(state)) start_arrow_head(state);
}

void handle_line_attributes(ConverterState& state) {
  const auto& params = state.record.params;
  state.line_style = params[1];  // unchecked; see line_style_command
  int16_t width = params[2];     // the metafile value: the scale never changes the thickness
  state.work->line(width < 30 ? "\\thinlines" : width < 60 ? "\\thicklines" : "\\Thicklines");
  state.line_tally += 1;
}

void handle_fill_style(ConverterState& state) {
  int16_t fill = state.record.params[1];
  if (fill == 7) {
    state.fill_type = 2;
  } else if (fill == 0) {
    state.fill_type = 1;
  } else {
    // (parameter 1 + 1) / 2 rounded down: a 16-bit sum, halved exactly, floored.
    state.shade_level = real_to_int16(std::floor(add16(fill, 1) / 2.0));
    state.fill_type = 3;
  }
  LineWriter& work = *state.work;
  work.put("\\filltype{").put(fill_name(state.fill_type).substr(0, 5)).put("}%");
  work.end_line();
  state.line_tally += 1;
}

}  // namespace vxt
