#include "draw/lines_and_boxes.h"

#include <algorithm>

#include "draw/drawing_tables.h"

namespace vxt {
namespace {

// Parameter 2k+2 of the last point of a D record must lie within the 128 entries.
constexpr int kMaxPolylinePoints = (kParamEntries - 2) / 2;

// The fill prefix of D and B. With the flag 1: "\" and the fill name, and for a shade the level
// text. With any other flag: nothing, also for a shade, where a level text standing alone
// would be set by LaTeX as visible text.
void put_fill_prefix(ConverterState& state, int16_t fill_flag) {
  if (fill_flag != 1) return;
  LineWriter& work = *state.work;
  work.put('\\').put(fill_name(state.fill_type));
  if (state.fill_type == 3) work.put(shade_level_text(state.shade_level));
}

// The comment lines around a shaded figure, written whenever the fill type is shade.
void put_shading_comment(ConverterState& state, std::string_view text) {
  if (state.fill_type == 3) state.work->line(text);
}

// Parameters 1 to 4 converted in place, as the two written points of L and B.
struct Corners {
  int16_t x1, y1, x2, y2;
};

Corners convert_corners(ConverterState& state) {
  for (int i = 1; i <= 4; ++i) convert_param(state, i);
  const auto& params = state.record.params;
  return {written_x(state, params[1]), written_y(state, params[2]), written_x(state, params[3]),
          written_y(state, params[4])};
}

}  // namespace

void handle_line(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("% line");
  work.put(line_style_command(state.line_style));
  auto [x1, y1, x2, y2] = convert_corners(state);
  work.put_point(x1, y1).put_point(x2, y2).end_line();
  note_point(state, x1, y1);
  note_point(state, x2, y2);
  state.line_tally += 2;
}

void handle_polyline(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("% polyline");
  put_shading_comment(state, "% \\shadingwithoutoutline");
  const auto& params = state.record.params;
  put_fill_prefix(state, params[2]);
  work.put(line_style_command(state.line_style));
  int points = std::min<int>(params[1], kMaxPolylinePoints);
  for (int i = 3; i <= 2 * points + 2; ++i) convert_param(state, i);
  for (int k = 1; k <= points; ++k) {
    int16_t x = written_x(state, params[2 * k + 1]);
    int16_t y = written_y(state, params[2 * k + 2]);
    work.put_point(x, y);
    note_point(state, x, y);
  }
  work.end_line();
  put_shading_comment(state, "% \\outlinedshading");
  state.line_tally += 2;
}

void handle_box(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("% box");
  put_shading_comment(state, "% \\shadingwithoutoutline");
  const auto& params = state.record.params;
  put_fill_prefix(state, params[5]);
  auto [x1, y1, x2, y2] = convert_corners(state);
  // Always "\path", whatever the line style; from corner 1 along y first, back to corner 1.
  work.put("\\path");
  work.put_point(x1, y1);
  note_point(state, x1, y1);
  work.put_point(x1, y2);
  work.put_point(x2, y2);
  note_point(state, x2, y2);
  work.put_point(x2, y1);
  work.put_point(x1, y1);
  work.end_line();
  put_shading_comment(state, "% \\outlinedshading");
  state.line_tally += 2;
}

}  // namespace vxt
