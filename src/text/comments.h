#pragma once

#include "base/converter_state.h"

namespace vxt {

/// Copies the parsed record as a comment line (echoing "%" records on the console) and arms
/// or disarms the arrow heads.
void copy_as_comment(ConverterState& state);

}  // namespace vxt
