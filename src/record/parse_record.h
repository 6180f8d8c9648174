#pragma once

#include <string>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line into `record` (letter, count, parameters, tail text); a malformed
/// line ends the run with "Illegal function call".
void parse_record(InputRecord& record, std::string_view line);

/// The same for a line that is given up: the tail text takes over its memory, and the line is
/// left with unspecified contents.
void parse_record(InputRecord& record, std::string& line);

}  // namespace vxt
