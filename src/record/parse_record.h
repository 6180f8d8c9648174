#pragma once

#include <cstddef>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line into `record` (letter, count, parameters, tail text); a malformed
/// line ends the run with "Illegal function call". The record's texts are views of `line`.
/// `slack` bytes after the line may be read (LineReader::kLineSlack for its lines); what they
/// hold makes no difference.
void parse_record(InputRecord& record, std::string_view line, size_t slack = 0);

}  // namespace vxt
