#pragma once

#include "base/converter_state.h"

namespace vxt {

/// C: a circle, open or filled.
void handle_circle(ConverterState& state);
/// P: a point marker.
void handle_point(ConverterState& state);

}  // namespace vxt
