#pragma once

#include "base/converter_state.h"

namespace vxt {

/// Arrow mode: the mechanism is not switched off and `arrow_state` is below kArrowOff.
inline bool arrow_mode(const ConverterState& state) {
  return state.options.noblcknarrw == 0 && state.arrow_state < ConverterState::kArrowOff;
}

/// After a comment: a legend of an arrow ("Legend(Arrow)" as its tail text) arms the arrow
/// heads, any other comment switches them off; nothing with -NOBLCKNARRW.
void arm_by_comment(ConverterState& state);

/// Head start, called by M in arrow mode after the pen is set: writes "\shadingwithoutoutline",
/// "\blacken" and the pen as the path's first point, and starts the sums. Adds nothing to
/// `line_tally`.
void start_arrow_head(ConverterState& state);

/// T: draws from the pen to a point, or adds a point to an arrow head.
void handle_draw_to(ConverterState& state);

}  // namespace vxt
