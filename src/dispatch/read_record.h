#pragma once

#include <string>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line and hands it to the handler of its letter.
void read_record(ConverterState& state, std::string_view line);

/// The same for a line that is given up (see parse_record): a long line is never held twice.
void read_record(ConverterState& state, std::string& line);

}  // namespace vxt
