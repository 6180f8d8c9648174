#pragma once

#include <string_view>

#include "app/converter_state.h"

namespace vxt {

/// Parses one record line into state.record (letter, count, parameters, tail text).
void parse_record(ConverterState& state, std::string_view line);
/// Parses one record line and hands it to the handler of its letter.
void read_record(ConverterState& state, std::string_view line);
/// Copies the parsed record as a comment line and arms or disarms the arrow heads.
void copy_as_comment(ConverterState& state);

}  // namespace vxt
