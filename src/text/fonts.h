#pragma once

#include <cstdint>

#include "base/converter_state.h"

namespace vxt {

/// F: selects family, style, size and direction of the strings that follow.
void handle_font(ConverterState& state);
/// Snaps `requested` points to a size, builds font_command and writes any first declaration.
void select_font(ConverterState& state, int16_t requested);

}  // namespace vxt
