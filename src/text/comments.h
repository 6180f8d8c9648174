#pragma once

#include "base/converter_state.h"

namespace vxt {

/// Copies the parsed record as a comment line, echoing "%" records on the console.
void copy_as_comment(ConverterState& state);

}  // namespace vxt
