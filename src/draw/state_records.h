#pragma once

#include "base/converter_state.h"

namespace vxt {

/// V: sets the origin offset.
void handle_origin(ConverterState& state);
/// A: sets the line style and the line thickness.
void handle_line_attributes(ConverterState& state);
/// O: sets the fill type and the shade level.
void handle_fill_style(ConverterState& state);
/// M: moves the pen to a point; may start an arrow head.
void handle_move_to(ConverterState& state);
/// N: moves the pen by a displacement.
void handle_move_by(ConverterState& state);

}  // namespace vxt
