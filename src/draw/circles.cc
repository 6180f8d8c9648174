/*
 * Writes circles and point markers as LaTeX \circle commands placed by \put. Both handlers write
 * their comment line before converting any parameter, so that line is already out if a conversion
 * overflows.
 */
#include "draw/circles.h"

#include "draw/drawing_tables.h"

namespace vxt {
namespace {

// The point marker's diameter in output units, the same at every scale.
constexpr std::string_view kPointDiameter = "20";

}  // namespace

void handle_circle(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("% circle");
  for (int i = 1; i <= 3; ++i) convert_param(state, i);
  const auto& params = state.record.params;
  int16_t x = written_x(state, params[1]);
  int16_t y = written_y(state, params[2]);
  int16_t r = params[3];
  work.put("\\put(").put_int(x).put(',').put_int(y).put("){\\circle");
  // Only 1 fills the circle; 0, 2 and other values leave it open.
  if (params[4] == 1) work.put('*');
  work.put('{').put_int(mul16(2, r)).put("}}");
  work.end_line();
  // Two opposite corners cover the circle: centre (100,-200) with radius 50 notes (50,-150) and
  // (150,-250). A negative radius just swaps them.
  note_point(state, sub16(x, r), add16(y, r));
  note_point(state, add16(x, r), sub16(y, r));
  state.line_tally += 2;
}

void handle_point(ConverterState& state) {
  LineWriter& work = *state.work;
  work.line("% point");
  convert_param(state, 1);
  convert_param(state, 2);
  const auto& params = state.record.params;
  int16_t x = written_x(state, params[1]);
  int16_t y = written_y(state, params[2]);
  work.put("\\put(").put_int(x).put(',').put_int(y).put("){\\circle{");
  work.put(kPointDiameter).put("}}");
  work.end_line();
  note_point(state, x, y);
  state.line_tally += 2;
}

}  // namespace vxt
