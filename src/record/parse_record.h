#pragma once

#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line into `record` (letter, count, parameters, tail text); a malformed
/// line ends the run with "Illegal function call". The record's texts are views of `line`.
void parse_record(InputRecord& record, std::string_view line);

}  // namespace vxt
