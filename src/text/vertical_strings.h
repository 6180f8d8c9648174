#pragma once

#include <cstdint>
#include <span>

#include "base/converter_state.h"
#include "text/characters.h"

namespace vxt {

/// The rotated form: the string as a line turned a quarter by the driver's rotation specials.
void write_rotated(ConverterState& state, StringKind kind);
/// The stacked form: one character per row, split in two columns or shrunk when too tall.
void write_stacked(ConverterState& state, StringKind kind);
/// Distance between the two columns of a split stack at the current size.
int16_t column_step(const ConverterState& state);

}  // namespace vxt
