#pragma once

#include "base/converter_state.h"
#include "text/string_kind.h"

namespace vxt {

/// S and K: sets the tail text as a string at the pen, horizontally or vertically.
void handle_string(ConverterState& state, StringKind kind);

}  // namespace vxt
