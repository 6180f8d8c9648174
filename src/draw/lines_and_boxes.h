#pragma once

#include "base/converter_state.h"

namespace vxt {

/// L: a straight line.
void handle_line(ConverterState& state);
/// D: a polyline, optionally filled.
void handle_polyline(ConverterState& state);
/// B: a rectangle, optionally filled.
void handle_box(ConverterState& state);

}  // namespace vxt
