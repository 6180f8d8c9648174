#include "draw/arrows.h"

#include "draw/drawing_tables.h"

namespace vxt {
namespace {

// A centroid coordinate: the sum divided by the single 3.0 (in double precision), stored into
// 16 bits. Beyond the 16-bit range (a head begun by a T can carry the sums of earlier heads)
// this is "Overflow", as for every real stored into a 16-bit field.
int16_t centroid(float sum) { return real_to_int16(static_cast<double>(sum) / 3.0); }

// The closing line of a head: the centroid, then the first point again; then the end of the
// shading.
void close_arrow_head(ConverterState& state) {
  int16_t cx = add16(centroid(state.arrow_sum_x), state.origin_x);
  int16_t cy = add16(centroid(state.arrow_sum_y), state.origin_y);
  LineWriter& work = *state.work;
  work.put_point(cx, neg16(cy));
  work.put_point(written_x(state, state.arrow_first_x), written_y(state, state.arrow_first_y));
  work.end_line();
  note_point(state, cx, neg16(cy));
  work.line("\\outlinedshading");
}

}  // namespace

void arm_by_comment(ConverterState& state) {
  if (state.options.noblcknarrw) return;
  state.arrow_state = state.record.tail_text == "Legend(Arrow)" ? ConverterState::kArrowArmed
                                                                : ConverterState::kArrowOff;
}

void start_arrow_head(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("\\shadingwithoutoutline");
  work.line("\\blacken");
  int16_t x = written_x(state, state.pen_x);
  int16_t y = written_y(state, state.pen_y);
  work.put(line_style_command(state.line_style));
  work.put_point(x, y);
  work.end_line();
  note_point(state, x, y);
  state.arrow_first_x = state.pen_x;
  state.arrow_first_y = state.pen_y;
  state.arrow_sum_x = static_cast<float>(state.pen_x);
  state.arrow_sum_y = static_cast<float>(state.pen_y);
  state.arrow_state = ConverterState::kArrowOnePoint;
}

void handle_draw_to(ConverterState& state) {
  int16_t x = convert_param(state, 1);
  int16_t y = convert_param(state, 2);
  int16_t wx = written_x(state, x);
  int16_t wy = written_y(state, y);
  LineWriter& work = *state.work;
  if (!arrow_mode(state)) {
    int16_t px = written_x(state, state.pen_x);
    int16_t py = written_y(state, state.pen_y);
    work.put(line_style_command(state.line_style));
    work.put_point(px, py);
    work.put_point(wx, wy);
    work.end_line();
    note_point(state, px, py);
    note_point(state, wx, wy);
    state.pen_x = x;
    state.pen_y = y;
  } else {
    work.put_point(wx, wy);
    work.end_line();
    note_point(state, wx, wy);
    state.pen_x = x;
    state.pen_y = y;
    // 32-bit float sums: the single sum of the single and the 16-bit value.
    state.arrow_sum_x = state.arrow_sum_x + static_cast<float>(x);
    state.arrow_sum_y = state.arrow_sum_y + static_cast<float>(y);
    // One point more: the second T closes the head, a third ends arrow mode.
    state.arrow_state = add16(state.arrow_state, 1);
    if (state.arrow_state == ConverterState::kArrowClosed) close_arrow_head(state);
  }
  state.line_tally += 1;
}

}  // namespace vxt
